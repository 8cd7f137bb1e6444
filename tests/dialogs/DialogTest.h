// The fixture of the dialog tests: an owner form on screen, and steps that run inside the modal
// loop of the dialog under test.
#pragma once

#include "framework/Forms.h"
#include "support/WindowTesting.h"

#include <memory>

// Drives modal dialogs from inside their loops (see ModalTest), over an owner form on screen.
class DialogTest : public ModalTest
{
  protected:
    void SetUp() override
    {
        ModalTest::SetUp();
        owner.reset(MakeTestForm(400, 300));
        owner->SetBounds(100, 60, 400, 300);
        owner->Show();
    }
    void TearDown() override
    {
        ModalTest::TearDown();
        owner.reset();
    }

    std::unique_ptr<TForm> owner;
};
