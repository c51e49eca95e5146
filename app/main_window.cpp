#include "app/main_window.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSocketNotifier>
#include <QStackedWidget>

#include "app/click_area.h"
#include "app/editor_pages.h"
#include "app/svg_picture.h"
#include "app/theme.h"
#include "app/vector_button.h"
#include "app/window_drag.h"

namespace servotune::app {

namespace {
template <typename Widget>
Widget* named(Widget* widget, const form::Control& control) {
  widget->setObjectName(QString::fromStdString(control.objectName()));
  return widget;
}
}  // namespace

MainWindow::MainWindow(core::Core& core, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      core_(core),
      guard_([&core](const std::function<void()>& handler) { core.guarded(handler); }),
      pollTimer_(new QTimer(this)) {
  setWindowTitle(core::kApplicationTitle);
  setObjectName("TForm1");
  setFixedSize(kWindowWidth, kWindowHeight);
  move(kWindowLeft, kWindowTop);
  setFont(arialFont(kEditorFontPixels));

  buildTopBanner();
  buildPanel();
  buildBottomBanner();
  pollTimer_->setObjectName(QString::fromStdString(core_.form.pollTimer.objectName()));
  bindTimer(core_.form.pollTimer, pollTimer_);
}

void MainWindow::buildTopBanner() {
  auto* banner = named(new SvgPicture(":/artwork/banner_top.svg", this), core_.form.topBanner);
  banner->setGeometry(kTopBannerRect);
  new WindowDrag(banner);

  log_ = named(new QPlainTextEdit(this), core_.form.log);
  log_->setGeometry(kLogRect);
  log_->setFont(arialFont(kLogFontPixels));
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log_->setStyleSheet(QString("QPlainTextEdit { background: %1; color: %2; border: 1px solid "
                              "#555; }")
                          .arg(kLogBackground.name(), kTextColour.name()));
  bindMemo(core_.form.log, log_);

  auto* progress = named(new QProgressBar(this), core_.form.updateProgress);
  progress->setGeometry(kUpdateProgressRect);
  progress->setRange(0, 100);
  bindProgressBar(core_.form.updateProgress, progress);
  // The model may outlive the window, as in the tests.
  QPointer<QPlainTextEdit> log(log_);
  const form::ProgressBar& bar = core_.form.updateProgress;
  core_.form.updateProgress.subscribe([log, &bar] {
    if (log)
      log->setGeometry(bar.visible() ? kLogBesideProgressRect : kLogRect);
  });
}

void MainWindow::buildPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName("panel");
  panel->setGeometry(kPanelRect);
  panel->setAutoFillBackground(true);
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, kPanelColour);
  panel->setPalette(colours);

  auto* pages = named(new QStackedWidget(panel), core_.form.parameterPages);
  pages->setGeometry(kPageContainerRect);
  QWidget* full = named(buildFullPage(core_, guard_, pages), core_.form.fullPage);
  QWidget* reduced = named(buildReducedPage(core_, guard_, pages), core_.form.reducedPage);
  pages->addWidget(full);
  pages->addWidget(reduced);
  bindPageContainer(core_.form.parameterPages, pages,
                    {{&core_.form.fullPage, full}, {&core_.form.reducedPage, reduced}});

  buildButtonColumn(panel);
}

void MainWindow::buildButtonColumn(QWidget* panel) {
  int top = kButtonColumnTop;
  for (form::Button* button : core_.form.actionButtons) {
    auto* widget =
        named(new VectorButton(QString::fromStdString(button->caption()), panel), *button);
    widget->setGeometry(kButtonColumnLeft, top, kButtonWidth, kButtonHeight);
    bindButton(*button, widget, guard_);
    top += kButtonPitch;
  }
}

void MainWindow::buildBottomBanner() {
  auto* banner =
      named(new SvgPicture(":/artwork/banner_bottom.svg", this), core_.form.bottomBanner);
  banner->setGeometry(kBottomBannerRect);
  new WindowDrag(banner);

  auto link = [this, banner](form::Image& image, const QRect& place) {
    auto* area = named(
        new ClickArea([this, &image] { guard_([&image] { image.click(); }); }, banner), image);
    area->setGeometry(place);
    area->setToolTip("Open the web site");
    bindImage(image, area);
  };
  link(core_.form.websiteLink, kWebsiteLinkRect);
  link(core_.form.alternateWebsiteLink, kWebsiteAltLinkRect);

  auto indicator = [this, banner](form::Image& image, const char* artwork) {
    auto* picture = named(new SvgPicture(artwork, banner), image);
    picture->setGeometry(kIndicatorRect);
    bindIndicator(image, picture);
  };
  indicator(core_.form.connectedBadge, ":/artwork/connected.svg");
  indicator(core_.form.notConnectedBadge, ":/artwork/not_connected.svg");
}

void MainWindow::watchDevices() {
  device::HidController& controller = core_.controller;
  if (const int fd = controller.eventFd(); fd >= 0) {
    deviceEvents_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(deviceEvents_, &QSocketNotifier::activated, this,
            [this, &controller] { guard_([&controller] { controller.processEvents(); }); });
  }
  QTimer::singleShot(0, this,
                     [this, &controller] { guard_([&controller] { controller.enumerate(); }); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  pollTimer_->stop();
  if (deviceEvents_ != nullptr)
    deviceEvents_->setEnabled(false);
  core_.shutDown();
  event->accept();
}

}  // namespace servotune::app
