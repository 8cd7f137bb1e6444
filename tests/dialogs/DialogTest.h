// The fixture of the dialog tests: an owner form on screen, and steps that run inside the modal
// loop of the dialog under test.
#pragma once

#include "framework/Forms.h"
#include "support/WindowTesting.h"

// Drives modal dialogs from inside their loops (see ModalTest), over an owner form on screen.
class DialogTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        ShowOwner(100, 60, 400, 300);
    }
};
