#include "setup/main.h"

#include "platform/vcl/Timer.h"
#include "setup/kvStorage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

namespace {

// An error from outside the run time's hierarchy (as memory running out would be) is not the
// job's to show, but the form still closes: otherwise the program would idle on for good.
TEST(Form1Job, ClosesTheFormAlsoWhenAnErrorOfNoKnownClassPassesOut) {
    TForm1 form(nullptr);
    form.CreateStreamedComponent("TkvStorage");
    form.CreateStreamedComponent("TTimer");
    for (int i = 0; i < 3; ++i)
        form.kvStorage1->StoredItems().Add();
    form.kvStorage1->OnBeforeExtract = [](TObject*, std::string&, std::string&, bool&) {
        throw std::runtime_error("out of the blue");
    };
    form.Show();
    ASSERT_TRUE(IsWindowVisible(HWND(form.Handle())));

    EXPECT_THROW(form.Timer1Timer(form.Timer1), std::runtime_error);
    EXPECT_FALSE(form.Timer1->Enabled());
    EXPECT_FALSE(IsWindowVisible(HWND(form.Handle()))) << "the form was not closed";
}

} // namespace
