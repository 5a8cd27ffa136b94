#include "setup/main.h"

#include "platform/vcl/Timer.h"
#include "setup/kvStorage.h"
#include "tests/support/ScratchFolder.h"

#include "MessageBoxReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Far more than a 32-bit process can get in one piece.
volatile size_t TooMuch = 0x7FFF0000;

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

// The form's store with the given number of items, all named files.1, as form data gives them.
void FillStore(TForm1& form, int count) {
    form.CreateStreamedComponent("TkvStorage");
    form.CreateStreamedComponent("TTimer");
    form.kvStorage1->BeginLoading();
    for (int i = 0; i < count; ++i) {
        auto* item = static_cast<TkvStoredItem*>(form.kvStorage1->StoredItems().Add());
        item->SetStoredFileName("files.1");
        TMemoryStream content;
        content.WriteBuffer("archive", 7);
        item->LoadFromStream(&content);
    }
    form.kvStorage1->Loaded();
}

// Runs the job, answering the error box it shows; answers the box's text.
std::string RunJob(TForm1& form) {
    form.Show();
    MessageBoxReader::TBox box;
    std::thread inspector([&] { box = MessageBoxReader::AnswerOwnBox(); });
    form.Timer1Timer(form.Timer1);
    inspector.join();
    EXPECT_FALSE(IsWindowVisible(HWND(form.Handle()))) << "the form was not closed";
    return box.Text;
}

// Memory running out on the road is the run time's error like any other: shown in the box.
TEST(Form1Job, OutOfMemoryEndsInTheBox) {
    TForm1 form(nullptr);
    FillStore(form, 3);
    form.kvStorage1->OnBeforeExtract = [](TObject*, std::string&, std::string&, bool&) {
        std::vector<char> huge(TooMuch);
    };
    EXPECT_EQ(RunJob(form), "Pondix update tool could not be installed.\rOut of memory");
}

// Form data with fewer than the three items the road uses: the road raises the list index
// error, the box shows it, the form closes; what was written stays.
TEST(Form1Job, MissingItemEndsInTheBoxWithTheListIndexError) {
    const TScratchFolder temp("road");
    char saved[MAX_PATH] = {};
    GetEnvironmentVariableA("TMP", saved, MAX_PATH);
    SetEnvironmentVariableA("TMP", (temp.Path() + "\\").c_str());
    for (int count : {0, 1}) {
        TForm1 form(nullptr);
        FillStore(form, count);
        EXPECT_EQ(RunJob(form), "Pondix update tool could not be installed.\rList index out of bounds (1)") << count;
        EXPECT_EQ(Entries(temp.Path()), count ? std::vector<std::string>{"files.1"} : std::vector<std::string>{});
    }
    SetEnvironmentVariableA("TMP", saved);
}

} // namespace
