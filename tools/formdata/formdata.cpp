// Makes the setup's form data TFORM1 from the three payload files:
//   formdata OUTPUT FILES_1 PDXUPDATER_EXE PDXUPDATER_QRT
// The files go into a store with the store's own code; the form around it is written by hand.
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/vcl/FormWriter.h"
#include "setup/kvStorage.h"

#include <cstdio>
#include <string>

namespace {

// Pairs the display name an item gets in the store with the file name recorded for it; the content
// comes from the command line path at the same index.
struct TItemSpec {
    const char* Name;
    const char* FileName;
};

// In the order the road picks them by index.
const TItemSpec Items[] = {
    {"KvsItm_Files_1", "files.1"},
    {"KvsItem_Updater", "PdxUpdater.exe"},
    {"KvsItm_UpdateQRT", "PdxUpdater.QRT"},
};

// Adds one item per entry of Items, reading paths[i] for Items[i], so the caller must pass three
// paths in that order. The 3 here, the table's length and the argument count that main checks must
// change together.
void FillStore(TkvStorage& store, char** paths) {
    store.BeginLoading();
    for (int i = 0; i < 3; ++i) {
        // The cast is unchecked: it relies on the store's collection creating TkvStoredItem
        // objects.
        auto* item = static_cast<TkvStoredItem*>(store.StoredItems().Add());
        item->SetDisplayName(Items[i].Name);
        item->SetStoredFileName(Items[i].FileName);
        item->ChangeCompression(TCompressionLevel::clDefault);
        // Others may still read the source while it is copied, but not write to it.
        TFileStream file(paths[i], fmOpenRead | fmShareDenyWrite);
        item->LoadFromStream(&file);
    }
    store.Loaded();
}

void WriteDesignPosition(TFormWriter& writer, Integer left, Integer top) {
    writer.WriteProperty("Left", TPropertyValue::Int(left));
    writer.WriteProperty("Top", TPropertyValue::Int(top));
}

// Each component is written as its begin, its properties, EndProperties, its children and
// EndComponent, in that order, so the calls must stay nested and balanced.
void WriteForm(TFormWriter& writer, TkvStorage& store) {
    writer.WriteSignature();
    writer.BeginComponent("TForm1", "Form1");
    writer.WriteProperty("Left", TPropertyValue::Int(542));
    writer.WriteProperty("Top", TPropertyValue::Int(245));
    writer.WriteProperty("Width", TPropertyValue::Int(338));
    writer.WriteProperty("Height", TPropertyValue::Int(298));
    writer.WriteProperty("Caption", TPropertyValue::String("Form1"));
    writer.WriteProperty("Color", TPropertyValue::Ident("clBtnFace"));
    writer.WriteProperty("Font.Charset", TPropertyValue::Ident("DEFAULT_CHARSET"));
    writer.WriteProperty("Font.Color", TPropertyValue::Ident("clWindowText"));
    writer.WriteProperty("Font.Height", TPropertyValue::Int(-11));
    writer.WriteProperty("Font.Name", TPropertyValue::String("MS Sans Serif"));
    writer.WriteProperty("Font.Style", TPropertyValue::Set({}));
    writer.WriteProperty("OldCreateOrder", TPropertyValue::Boolean(false));
    writer.WriteProperty("OnCreate", TPropertyValue::Ident("FormCreate"));
    writer.WriteProperty("PixelsPerInch", TPropertyValue::Int(96));
    writer.WriteProperty("TextHeight", TPropertyValue::Int(13));
    // Ends only the property list. Form1 itself stays open, so the three components that follow
    // become its children.
    writer.EndProperties();

    writer.BeginComponent("TkvStorage", "kvStorage1");
    // The store writes its own properties into the still open list, which is why Left and Top can
    // follow them before EndProperties.
    writer.WriteProperties(store);
    WriteDesignPosition(writer, 32, 72);
    writer.EndProperties();
    writer.EndComponent();

    writer.BeginComponent("TTimer", "Timer1");
    writer.WriteProperty("Interval", TPropertyValue::Int(250));
    writer.WriteProperty("OnTimer", TPropertyValue::Ident("Timer1Timer"));
    WriteDesignPosition(writer, 40, 8);
    writer.EndProperties();
    writer.EndComponent();

    writer.BeginComponent("TkvOneInstance", "kvOneInstance1");
    writer.WriteProperty("SwitchToPrevious", TPropertyValue::Boolean(true));
    writer.WriteProperty("Terminate", TPropertyValue::Boolean(true));
    writer.WriteProperty("Version", TPropertyValue::String("1.2"));
    WriteDesignPosition(writer, 184, 72);
    writer.EndProperties();
    writer.EndComponent();

    writer.EndComponent();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: formdata OUTPUT FILES_1 PDXUPDATER_EXE PDXUPDATER_QRT\n");
        return 2;
    }
    try {
        TkvStorage store(nullptr);
        FillStore(store, argv + 2);
        // Opened only after the store is filled, so the inputs are read completely first. On an
        // exception the stream is destroyed before the handler runs, so the file is closed by the
        // time it is removed.
        TFileStream output(argv[1], fmCreate);
        TFormWriter writer(output);
        WriteForm(writer, store);
    } catch (const Exception& e) {
        // No half-written form data may pass for a made one.
        RemoveFile(argv[1]);
        std::fprintf(stderr, "formdata: %s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
