/*
 * Checks that the SVG artwork is parsed once and shared, and that it draws what the window shows.
 * Two helpers read the screen back: shows() scans a widget's grabbed image for one exact colour,
 * and documentsHeld() counts the SVG renderers the application object holds, by object name. The
 * tests read a parameter set so the settings page is drawn fully, then compare pixels, icon
 * pixmaps and renderer counts against artwork() and artworkIcon(). A last test scans every SVG
 * resource for text elements.
 */
#include "app/artwork.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <algorithm>
#include <map>

#include "tests/app/window_fixture.h"

namespace servotune::app {
namespace {

// Colours that only the artwork draws: the check mark's box and the spin arrows.
const QRgb kCheckBoxBlue = qRgb(0x2f, 0x7f, 0xd0);
const QRgb kArrowGrey = qRgb(0xc8, 0xd6, 0xe6);

bool shows(QWidget* widget, QRgb colour) {
  // The grab is converted to RGB32 so that each pixel reads as an opaque 0xffRRGGBB value, which
  // is what qRgb builds; a widget that grabs as empty yields false.
  const QImage drawn = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (drawn.pixel(x, y) == colour)
        return true;
    }
  }
  return false;
}

// The documents the application holds, by name, and how many of each.
std::map<QString, int> documentsHeld() {
  std::map<QString, int> held;
  // Only renderers that are children of the application object are counted. The name check below
  // shows each one is named after its resource path.
  for (const QSvgRenderer* document : qApp->findChildren<QSvgRenderer*>())
    ++held[document->objectName()];
  return held;
}

// Drawing twice, with the icon at 16 << 0 = 16 and then 16 << 1 = 32 pixels, and then switching to
// the type-4 page must not add a second renderer for any document.
TEST(Artwork, EachDocumentIsParsedOnceHoweverOftenAndWhereverItIsDrawn) {
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  QTest::mouseClick(rig.widget<QAbstractButton>("imgRead"), Qt::LeftButton);
  ASSERT_EQ(rig.log().back(), "Success read parameter!");
  for (int drawing = 0; drawing < 2; ++drawing) {
    rig.window->grab();
    artworkIcon(":/artwork/servotune.svg").pixmap(16 << drawing);
  }
  rig.attach(device::ServoFamily::Type4);
  rig.window->grab();

  for (const auto& [name, copies] : documentsHeld())
    EXPECT_EQ(copies, 1) << name.toStdString();
  EXPECT_EQ(documentsHeld().count(":/artwork/page_background.svg"), 1u);
  EXPECT_EQ(&artwork(":/artwork/check.svg"), &artwork(":/artwork/check.svg"));
  // Qt parses an SVG image of a style sheet anew for every widget that shows it.
  for (const QWidget* widget : rig.window->findChildren<QWidget*>())
    EXPECT_FALSE(widget->styleSheet().contains(".svg")) << widget->objectName().toStdString();
}

TEST(Artwork, ThePageDrawsItsCheckMarksAndArrowsFromTheArtwork) {
  WindowRig rig;
  rig.attach(device::ServoFamily::Type3);
  QTest::mouseClick(rig.widget<QAbstractButton>("imgRead"), Qt::LeftButton);
  ASSERT_EQ(rig.log().back(), "Success read parameter!");

  // At least one box must be checked and at least one unchecked, so that both sides of the colour
  // check are actually exercised.
  const auto boxes = rig.widget<QWidget>("cxtbsht1")->findChildren<QCheckBox*>();
  const auto edits = rig.widget<QWidget>("cxtbsht1")->findChildren<QDoubleSpinBox*>();
  ASSERT_FALSE(edits.empty());
  ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](auto* box) { return box->isChecked(); }));
  ASSERT_FALSE(std::all_of(boxes.begin(), boxes.end(), [](auto* box) { return box->isChecked(); }));
  for (QCheckBox* box : boxes)
    EXPECT_EQ(shows(box, kCheckBoxBlue), box->isChecked()) << box->objectName().toStdString();
  for (QDoubleSpinBox* edit : edits) {
    EXPECT_TRUE(shows(edit, kArrowGrey)) << edit->objectName().toStdString();
    // Disabling the spin box must remove the grey arrows, so the arrow colour is drawn only for an
    // enabled edit.
    edit->setEnabled(false);
    EXPECT_FALSE(shows(edit, kArrowGrey)) << edit->objectName().toStdString();
  }
}

TEST(Artwork, TheIconIsDrawnWholeOnAClearGroundAtAnySizeAndScale) {
  const QIcon icon = artworkIcon(":/artwork/servotune.svg");
  for (const qreal scale : {1.0, 2.0}) {
    for (const int side : {16, 64}) {
      const QImage drawn = icon.pixmap(QSize(side, side), scale)
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
      // The reference is sized in device pixels, so 16 at scale 2.0 gives 32×32. It is rendered
      // straight from the shared renderer onto a transparent ground, and both images use the same
      // premultiplied format so that == compares pixels.
      QImage expected(QSize(side, side) * scale, QImage::Format_ARGB32_Premultiplied);
      expected.fill(Qt::transparent);
      QPainter painter(&expected);
      artwork(":/artwork/servotune.svg").render(&painter, QRectF(expected.rect()));
      painter.end();
      EXPECT_EQ(drawn, expected) << side << " at " << scale;
    }
  }
}

TEST(Artwork, HoldsNoTextToLayOut) {
  int documents = 0;
  // The counter advances once per file found; the check below keeps the test from passing when the
  // resource folder holds no SVG.
  for (QDirIterator file(":/artwork", {"*.svg"}); file.hasNext(); ++documents) {
    QFile document(file.next());
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    EXPECT_FALSE(document.readAll().contains("<text")) << file.fileName().toStdString();
  }
  EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace servotune::app
