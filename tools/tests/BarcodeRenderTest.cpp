// A label holding a barcode, a counter, a QuickAddress block and a
// database-field frame, saved and drawn by `kartello-batch render`: the
// barcode is read back from the PNG, and the PDF's text holds the design
// names. The outputs stay in the build folder for a person to look at
// (barcode_sample.lbl, .png and .pdf).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "barcodes/Symbology.h"
#include "database/Fields.h"
#include "labeldoc/DocumentFile.h"
#include "labeldoc/testing/PlaceFrame.h"
#include "objects/BarcodeFrames.h"
#include "platform/testing/RecordingMessages.h"
#include "platform/testing/TempFolder.h"
#include "printing/testing/SampleStocks.h"

namespace kartello {
namespace {

std::string Output(const std::string& name) { return std::string(KARTELLO_TEST_OUTPUT) + "/" + name; }

std::string ReadCommand(const std::string& command) {
  std::string out;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::string WriteSample() {
  testing::TempFolder dir;
  testing::RecordingMessages messages;
  CLabelsDoc doc;
  EXPECT_EQ(doc.NewDocument(testing::OneLabelSheet("Four by three", 4, 3), dir.path()), 0);
  auto* barcode = static_cast<BarcodeFrame*>(testing::PlaceFrame(doc, kBarcodeFrame, 10, 10, 220, 60));
  BarcodeSpec spec = DefaultToolBarcodeSpec();
  spec.symbology = barcode::kCode128;
  spec.data = "Kartello 15";
  spec.barHeight = 36;
  barcode->SetSpec(spec);
  testing::PlaceFrame(doc, kCounterFrame, 10, 80, 100, 20);
  FrameObject* field = testing::PlaceFrame(doc, kFieldFrame, 150, 80, 100, 20);
  field->recordField = db::kLastName;
  FrameObject* address = testing::PlaceFrame(doc, kQuickAddressFrame, 10, 105, 270, 105);
  address->fontSize = 10;
  const std::string lbl = Output("barcode_sample.lbl");
  EXPECT_TRUE(SaveDocument(doc, lbl));
  return lbl;
}

TEST(BarcodeRender, AllFourKindsAreDrawn) {
  const std::string lbl = WriteSample();
  const std::string batch = std::string("\"") + KARTELLO_BATCH + "\" render \"" + lbl + "\"";
  const std::string png = Output("barcode_sample.png"), pdf = Output("barcode_sample.pdf");
  ASSERT_EQ(std::system((batch + " --zoom 200 -o \"" + png + "\" > /dev/null").c_str()), 0);
  ASSERT_EQ(std::system((batch + " -o \"" + pdf + "\" > /dev/null").c_str()), 0);

  if (std::system("command -v zbarimg > /dev/null 2>&1") == 0) {
    EXPECT_EQ(ReadCommand("zbarimg -q \"" + png + "\" 2>/dev/null"), "CODE-128:Kartello 15\n");
  }
  const std::string text = ReadCommand("pdftotext \"" + pdf + "\" - 2>/dev/null");
  for (const char* word : {"[Counter]", "[LastName]", "[Salutation] [FirstName] [LastName]",
                           "[Company]", "[City] [State] [ZipCode]"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
}

}  // namespace
}  // namespace kartello
