// The RAR console archiver stand-in (see ArchiverTool.h).
#include "standins/ArchiverTool.h"

int main(int Argc, char **Argv)
{
    return arc::RunArchiver(arc::ToolFormat::Rar, Argc, Argv);
}
