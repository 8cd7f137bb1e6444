// The string table's ids, one name each, grouped by the feature that owns the texts; the
// resource script (strings.rc) and the code use only these names. Every id and every name is
// unique: tests/resources/check-string-ids.sh checks both, and that the table uses them all.
#pragma once

// --- The program
#define IDS_APP_TITLE 1

// --- File list control: the network item, the size field of the parent entry and of other folders,
// the parent entry's type and a folder's type, the title bar's counts.
#define IDS_FILELIST_NETWORK 109
#define IDS_FILELIST_PARENT_DIR 110
#define IDS_FILELIST_FOLDER_DIR 111
#define IDS_FILELIST_PARENT_TYPE 112
#define IDS_FILELIST_FOLDER_TYPE 113
#define IDS_FILELIST_TITLE_COUNTS 115

// --- Error box: the texts by Win32 error code, the question after one, the caption.
#define IDS_ERROR_FILE_NOT_FOUND 256
#define IDS_ERROR_NOT_READY 257
#define IDS_ERROR_SHARING_VIOLATION 258
#define IDS_ERROR_ACCESS_DENIED 259
#define IDS_ERROR_WRITE_PROTECTED 260
#define IDS_ERROR_DISK_FULL 261
#define IDS_ERROR_UNRECOGNIZED_VOLUME 262
#define IDS_ERROR_FOLDER_NOT_EMPTY 263
#define IDS_ERROR_INVALID_NAME 264
#define IDS_ERROR_ALREADY_EXISTS 265
#define IDS_ERROR_READ_FAULT 266
#define IDS_ERROR_OTHER 267 // holds "%d" for the code
#define IDS_ERROR_INVALID_PASSWORD 268
#define IDS_ERROR_ONTO_ITSELF 269
#define IDS_ERROR_PROCESS_REST 511
#define IDS_ERROR_CAPTION 512

// --- Copy, move and delete: items the engine leaves alone (named in the error box), the
// progress captions and the remaining-time line, the name-conflict and delete questions.
#define IDS_COPY_FILE_ONTO_FOLDER 270
#define IDS_COPY_FOLDER_ONTO_FILE 271
#define IDS_COPY_UNREADABLE_NAME 272
#define IDS_COPY_SAME_ITEM 273
#define IDS_COPY_SOURCE_GONE 274
#define IDS_DELETE_FILE_KEPT 275
#define IDS_DELETE_FOLDER_KEPT 276
#define IDS_COPY_MOVING 578
#define IDS_COPY_COPYING 579
#define IDS_COPY_MINUTES 1450
#define IDS_COPY_SECONDS 1451
#define IDS_COPY_REMAINING 1452
#define IDS_CONFLICT_FILE_EXISTS 524
#define IDS_CONFLICT_ALL 568
#define IDS_CONFLICT_RENAME_CAPTION 577
#define IDS_CONFLICT_FOLDER_EXISTS 596
#define IDS_CONFLICT_FOLDER_QUESTION 597
#define IDS_DELETE_IMPORTANT_QUESTION 580 // after the item's name

// --- Split and join: the progress captions, the join question, the refusals and mismatches.
#define IDS_SPLIT_CAPTION 598
#define IDS_JOIN_QUESTION 1610
#define IDS_JOIN_CAPTION 1611
#define IDS_SPLIT_SIZE_REFUSED 1612
#define IDS_JOIN_REPLACE_QUESTION 1613
#define IDS_JOIN_ONTO_PART 1614
#define IDS_JOIN_MISMATCH 1615

// --- ZIP archives: errors of the directory reader and of the add and extract libraries.
#define IDS_ZIP_ZIPDLL_FATAL 10101
#define IDS_ZIP_NO_MEMORY 10103
#define IDS_ZIP_INVALID_PASSWORD 10104
#define IDS_ZIP_LIST_SEEK 10201
#define IDS_ZIP_LIST_UNKNOWN 10202
#define IDS_ZIP_STRUCTURE_WARNING 10203
#define IDS_ZIP_UNZDLL_FATAL 10501
#define IDS_ZIP_ZIP_EXEC_MISSING 10602
#define IDS_ZIP_ZIPDLL_MISSING 10604
#define IDS_ZIP_UNZ_EXEC_MISSING 10702
#define IDS_ZIP_UNZDLL_MISSING 10704
#define IDS_ZIP_NO_INPUT_FILE 11001
#define IDS_ZIP_SEEK 11008
#define IDS_ZIP_END_RECORD_READ 11011
#define IDS_ZIP_CENTRAL_HEADER_READ 11013
#define IDS_ZIP_CENTRAL_SIGNATURE 11015
#define IDS_ZIP_CENTRAL_NAME_READ 11017
#define IDS_ZIP_NOT_ZIP 11036
#define IDS_ZIP_ZIP64 11037
#define IDS_ZIP_UNSAFE_NAMES_SKIPPED 11038
#define IDS_ZIP_TARGET_NOT_CREATED 11039
#define IDS_ZIP_WRONG_PASSWORD 11040

// --- Archive libraries and programs (RAR, ACE, ARJ) and the password prompt.
#define IDS_ARCHIVE_NO_MEMORY 30101
#define IDS_ARCHIVE_BAD_DATA 30102
#define IDS_ARCHIVE_UNKNOWN_FORMAT 30103
#define IDS_ARCHIVE_NOT_OF_KIND 30104 // holds "%s" for the kind
#define IDS_ARCHIVE_OPEN_FAILED 30201
#define IDS_ARCHIVE_CREATE_FAILED 30202
#define IDS_ARCHIVE_CLOSE_FAILED 30203
#define IDS_ARCHIVE_READ_FAILED 30204
#define IDS_ARCHIVE_WRITE_FAILED 30205
#define IDS_ARCHIVE_SMALL_BUFFER 30300
#define IDS_ARCHIVE_UNKNOWN_ERROR 30301
#define IDS_ARCHIVE_DLL_MISSING 30302 // holds "%s" for the library
#define IDS_ARCHIVE_INVALID_PASSWORD 30303
#define IDS_ARCHIVE_NEXT_VOLUME_MISSING 30304
#define IDS_ARCHIVE_DISK_FULL 30305
#define IDS_ARCHIVE_ALREADY_EXISTS 30306
#define IDS_ARCHIVE_OMITTED_MEMBERS 30310
#define IDS_ARCHIVE_UNREADABLE 30311
#define IDS_PASSWORD_PROMPT 30400
#define IDS_PASSWORD_CONFIRM_CAPTION 30401
#define IDS_PASSWORD_WRONG 30405 // holds "%s" for the member whose password was wrong

// --- Function keys, the function-key bar and the command-line panel.
// caption of the parameter box of "Open with parameters"
#define IDS_FUNCTION_OPEN_WITH_PARAMETERS 507
#define IDS_COMMAND_MAKE_FOLDER_SYNTAX 553 // "md" without a name
#define IDS_COMMAND_LINE_TOO_LONG 554      // holds "%d" for the longest command line
#define IDS_FUNCTION_TEXT_TOO_LONG 555     // the function-key editor's OK with too much text
#define IDS_FUNCTION_NAME_BRACKET 31100    // ... and with a "]" in the display name
// The captions of the bar's Alt and Ctrl rows, one per line ("X=Extract" while Ctrl+X extracts):
// the rows are made from the key table and show exactly these texts.
#define IDS_FUNCTION_BAR_ALT 900
#define IDS_FUNCTION_BAR_CTRL 901

// --- Main window: menu captions set at start (the part after a tab is drawn right-aligned as
// the key).
#define IDS_MENU_COMMAND_LINE 500
#define IDS_MENU_INVERT_SELECTION 501
#define IDS_MENU_SELECT_GROUP 502
#define IDS_MENU_DESELECT_GROUP 503
#define IDS_MENU_OPEN 504
#define IDS_MENU_UP_ONE_LEVEL 505
#define IDS_MENU_ROOT 506

// --- Main window: descriptions, new files, the folder chooser, the custom filter, formatting.
#define IDS_DESCRIPTION_PROMPT 509
#define IDS_DESCRIPTION_CAPTION 510
#define IDS_CREATE_NEW_CAPTION 513
#define IDS_CREATE_NEW_PROMPT 514
#define IDS_SELECT_FOLDER 517
#define IDS_FILTER_PROMPT 520
#define IDS_FILTER_CAPTION 521
#define IDS_FORMAT_QUESTION 522
#define IDS_FORMAT_CAPTION 523

// --- Main window: archives, descriptions, favourites, the status panels.
#define IDS_INSERT_DISK 525
#define IDS_EXTRACTING 526
#define IDS_COMPRESSING 527
#define IDS_DELETE_DESCRIPTIONS_QUESTION 528
#define IDS_DELETE_DESCRIPTIONS_CAPTION 529
#define IDS_DISPLAY_NAME 533 // the favourites prompt's second line
#define IDS_FOLDER 535
#define IDS_SELECTED_ITEMS 536

// --- Main window: the recycle bin, installing, compressing, new folders and their prompts.
#define IDS_RECYCLE_ALL_QUESTION 539
#define IDS_RECYCLE_FILE_QUESTION 540
#define IDS_RECYCLE_FOLDER_QUESTION 541 // holds "%s" for the name
#define IDS_INSTALL_DONE 542
#define IDS_INSTALL_CAPTION 543
#define IDS_INSTALL_NOTHING 544
#define IDS_INSTALL_NOT_STARTED 31200  // holds "%s" for the program, then "%s" for the reason
#define IDS_ARCHIVER_NOT_STARTED 31201 // "%s" the archiver program, "%s" the reason
#define IDS_ARCHIVER_FAILED 31202      // "%d" the exit code, "%s" the archiver program
#define IDS_ARCHIVER_PASSWORD_QUOTE 31203
#define IDS_ARJ_PASSWORD_SWITCH 31210 // holds "%s" for the password
#define IDS_ACE_NO_VOLUMES 31211
// --- Extraction: the box naming the members that were not extracted, and the reasons.
#define IDS_EXTRACT_FAILED_MEMBERS 31350 // holds "%s" for the archive
#define IDS_EXTRACT_FAILED_MORE 31351    // holds "%d" for the members not named
#define IDS_MEMBER_BAD_CRC 31352
#define IDS_MEMBER_UNSUPPORTED 31353
#define IDS_MEMBER_WRONG_PASSWORD 31354
#define IDS_MEMBER_DAMAGED 31355
#define IDS_MEMBER_ENCRYPTED_RAR 31356
#define IDS_MEMBER_COMPRESSED_ACE 31357
#define IDS_MEMBER_UNSAFE_NAME 31358
#define IDS_MEMBER_NOT_WRITTEN 31359
#define IDS_MEMBER_ARCHIVER_FAILED 31360 // holds "%d" for the exit code
#define IDS_MEMBER_CANCELLED 31370
#define IDS_MEMBER_EARLIER_VOLUME 31371
#define IDS_MEMBER_VOLUME_MISSING 31372 // holds "%s" for the volume
#define IDS_MEMBER_LINK_NOT_EXTRACTED 31373
#define IDS_COMPRESS_MOVE 545
#define IDS_COMPRESS_COPY 546
#define IDS_NEW_FOLDER 547 // caption and first name of a new folder
#define IDS_NEW_FOLDER_PROMPT 548
#define IDS_RENAME_PROMPT 576 // the rename prompts of the tree and of a name conflict
#define IDS_RENAME_CAPTION 592

// --- Main window: the address box's network item, favourites, the temporary folder, the file
// panel of the network row, the disk panel, find, extract, per-folder settings.
#define IDS_NETWORK_ITEM 570
#define IDS_ADD_FAVORITES 572 // caption of the favourites prompt
#define IDS_EMPTY_TEMP_QUESTION 599
#define IDS_NETWORK_PLACES 800
#define IDS_EXTRACT_TO 1100
#define IDS_EXTRACT_TO_FOLDERS 1101
#define IDS_TOTAL 1301
#define IDS_FREE 1302
#define IDS_FIND_CAPTION 1501
#define IDS_FIND_PROMPT 1502
#define IDS_CLEAR_SUBFOLDERS_QUESTION 1601
#define IDS_TEMP_FOLDER_UNSAFE 1630

// --- Rename commands: the question before Uppercase and Lowercase Filename, and its caption.
#define IDS_CASE_UPPER_QUESTION 1201
#define IDS_CASE_UPPER_CAPTION 1202
#define IDS_CASE_LOWER_QUESTION 1203
#define IDS_CASE_LOWER_CAPTION 1204

// --- Advanced rename: the edit's caption by action and the help of Change Extension.
#define IDS_ARENAME_HEAD_CAPTION 1401
#define IDS_ARENAME_TAIL_CAPTION 1402
#define IDS_ARENAME_CUT_CAPTION 1403
#define IDS_ARENAME_EXT_CAPTION 1404
#define IDS_ARENAME_EXT_HELP 1405

// --- Folder tree window and drive chooser.
#define IDS_TREE_FOLDER_NOT_FOUND 591     // a chosen folder that is gone
#define IDS_TREE_EXPAND 1001              // the pop-up entry for a collapsed folder
#define IDS_TREE_COLLAPSE 1002            // ... and for an expanded one
#define IDS_TREE_HIDDEN_FOLDERS_HINT 1600 // after turning hidden folders on
#define IDS_DRIVE_NOT_READY 1640          // holds "%s" for the drive, "A:"
