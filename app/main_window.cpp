/*
 * Builds the frameless main window from the core's form model, one widget per control. Each widget
 * takes its control's object name through named() and is tied to the control by a bind function
 * that works through crossing_. The constructor first builds the top banner (log and progress
 * bar), then the panel (stacked parameter pages and button column), then the bottom banner (web
 * links and connection badges). After that it gives focus to the Read button and binds the core's
 * activity to showOperation. showOperation disables the panel for the length of an operation and
 * afterwards hands focus back. closeEvent refuses to close while a servo change runs.
 */
#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>

#include "app/accessibility.h"
#include "app/action_shortcuts.h"
#include "app/announcer.h"
#include "app/click_area.h"
#include "app/editor_pages.h"
#include "app/focus_ring.h"
#include "app/svg_picture.h"
#include "app/theme.h"
#include "app/vector_button.h"
#include "app/window_drag.h"
#include "core/servo_change.h"

namespace servotune::app {

namespace {
constexpr const char* kConnectedText = "Connected";
constexpr const char* kNoAdapterText = "No adapter";

// Sets the widget's object name from its control and returns the same pointer with its own type,
// so a widget can be created, named and used in one expression. findChild lookups such as the one
// for the Read button depend on these names.
template <typename Widget>
Widget* named(Widget* widget, const form::Control& control) {
  widget->setObjectName(QString::fromStdString(control.objectName()));
  return widget;
}
}  // namespace

MainWindow::MainWindow(core::Core& core, Crossing& crossing, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), core_(core), crossing_(crossing) {
  setWindowTitle(core::kApplicationTitle);
  setObjectName("TForm1");
  setFixedSize(kWindowWidth, kWindowHeight);
  move(kWindowLeft, kWindowTop);
  setFont(arialFont(kEditorFontPixels));
  installAccessibility();
  setAccessibleRole(this, QAccessible::Window);
  // Created before the builders because the callbacks they bind announce through announcer_.
  announcer_ = new Announcer(this);

  buildTopBanner();
  buildPanel();
  buildBottomBanner();
  new FocusRing(*this);
  // This must come after buildPanel, since the Read button only exists once buildButtonColumn has
  // made it. If findChild finds no widget it returns null, and setFocus would then be called
  // through a null pointer.
  findChild<QWidget*>(QString::fromStdString(core_.form.readButton.objectName()))->setFocus();
  // Bound last, after panel_ exists, because showOperation enables and disables panel_.
  bindActivity(core_.form.activity, this, crossing_,
               [this](bool running) { showOperation(running); });
}

void MainWindow::buildTopBanner() {
  auto* banner = named(new SvgPicture(":/artwork/banner_top.svg", this), core_.form.topBanner);
  banner->setGeometry(kTopBannerRect);
  new WindowDrag(banner);

  log_ = named(new QPlainTextEdit(this), core_.form.log);
  log_->setGeometry(kLogRect);
  log_->setFont(arialFont(kLogFontPixels));
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The user may type notes into the log, but Tab moves on rather than typing a tab.
  log_->setTabChangesFocus(true);
  log_->setAccessibleName("Message log");
  log_->setStyleSheet(QString("QPlainTextEdit { background: %1; color: %2; border: 1px solid "
                              "#555; }")
                          .arg(kLogBackground.name(), kTextColour.name()));
  // Each line the bound callback receives is passed on to the announcer.
  bindMemo(core_.form.log, log_, crossing_,
           [this](const std::string& line) { announcer_->announce(QString::fromStdString(line)); });

  auto* progress = named(new QProgressBar(this), core_.form.updateProgress);
  progress->setGeometry(kUpdateProgressRect);
  // The range 0 to 100 means the bound values are read as percentages.
  progress->setRange(0, 100);
  progress->setAccessibleName("Firmware update progress");
  // While the progress bar shows, the log shrinks to kLogBesideProgressRect to make room for it;
  // once the bar hides, the log returns to kLogRect.
  bindProgressBar(core_.form.updateProgress, progress, crossing_, [this](bool visible) {
    log_->setGeometry(visible ? kLogBesideProgressRect : kLogRect);
  });
}

void MainWindow::buildPanel() {
  panel_ = new QWidget(this);
  panel_->setObjectName("panel");
  panel_->setGeometry(kPanelRect);
  panel_->setAutoFillBackground(true);
  QPalette colours = panel_->palette();
  colours.setColor(QPalette::Window, kPanelColour);
  panel_->setPalette(colours);

  auto* pages = named(new QStackedWidget(panel_), core_.form.parameterPages);
  pages->setGeometry(kPageContainerRect);
  QWidget* full = named(buildFullPage(core_, crossing_, pages), core_.form.fullPage);
  QWidget* reduced = named(buildReducedPage(core_, crossing_, pages), core_.form.reducedPage);
  pages->addWidget(full);
  pages->addWidget(reduced);
  // The pairs map each page control to its widget, which is how the model's choice of page selects
  // a widget in the stack.
  bindPageContainer(core_.form.parameterPages, pages, crossing_,
                    {{&core_.form.fullPage, full}, {&core_.form.reducedPage, reduced}});

  buildButtonColumn(panel_);
}

void MainWindow::buildButtonColumn(QWidget* panel) {
  auto* shortcuts = new ActionShortcuts(*this);
  // Buttons stack downward one kButtonPitch apart, so the third button's top is kButtonColumnTop +
  // 2 × kButtonPitch.
  int top = kButtonColumnTop;
  for (const ActionShortcut& action : actionShortcuts(core_.form)) {
    form::Button& button = *action.button;
    auto* widget = named(new VectorButton(QString::fromStdString(button.caption()), panel), button);
    widget->setGeometry(kButtonColumnLeft, top, kButtonWidth, kButtonHeight);
    bindButton(button, widget, crossing_);
    // Registers the action's keyboard shortcut with this button's widget.
    shortcuts->add(widget, action);
    top += kButtonPitch;
  }
}

void MainWindow::buildBottomBanner() {
  auto* banner =
      named(new SvgPicture(":/artwork/banner_bottom.svg", this), core_.form.bottomBanner);
  banner->setGeometry(kBottomBannerRect);
  new WindowDrag(banner);

  // Each link is named after the words of the artwork it lies over.
  auto link = [this, banner](form::Image& image, const QRect& place, const char* words) {
    // The click crosses to the device thread, so image.click() runs there and not on the window's
    // thread.
    auto* area = named(
        new ClickArea([this, &image] { crossing_.toDevice([&image] { image.click(); }); }, banner),
        image);
    area->setGeometry(place);
    area->setAccessibleName(words);
    area->setToolTip("Open the web site");
    bindImage(image, area, crossing_);
  };
  link(core_.form.websiteLink, kWebsiteLinkRect, "servotune on the web");
  link(core_.form.alternateWebsiteLink, kWebsiteAltLinkRect, "help, downloads and news");

  // The badge is one status for a screen reader, whichever of its two pictures shows; a change
  // is announced.
  auto indicator = [this, banner](form::Image& image, const char* artwork, const char* state,
                                  std::function<void(bool shown)> shownChanged) {
    auto* picture = named(new SvgPicture(artwork, banner), image);
    picture->setGeometry(kIndicatorRect);
    setAccessibleRole(picture, QAccessible::StatusBar);
    picture->setAccessibleName("Adapter connection");
    picture->setAccessibleDescription(state);
    bindIndicator(image, picture, crossing_, std::move(shownChanged));
  };
  // Only the connected badge announces, with either text, so one change of connection is announced
  // once rather than once by each badge.
  indicator(core_.form.connectedBadge, ":/artwork/connected.svg", kConnectedText,
            [this](bool shown) { announcer_->announce(shown ? kConnectedText : kNoAdapterText); });
  indicator(core_.form.notConnectedBadge, ":/artwork/not_connected.svg", kNoAdapterText,
            [](bool) {});
}

// The buttons and the parameter page wait with the operation; the log, the links and the
// banners stay as they are. A control that had the focus gets it back afterwards, unless the
// user has put the focus elsewhere meanwhile.
void MainWindow::showOperation(bool running) {
  operationRunning_ = running;
  if (running) {
    // Recorded before the panel is disabled, because disabling it moves focus off any widget
    // inside it.
    focusBeforeOperation_ = QApplication::focusWidget();
    panel_->setEnabled(false);
    // Where Qt moved the focus; if focus is still here when the operation ends, the user has not
    // moved it.
    focusDuringOperation_ = QApplication::focusWidget();
  } else {
    panel_->setEnabled(true);
    // QPointer turns null if the widget was deleted meanwhile, so a destroyed widget is never
    // refocused. The isEnabled check skips a widget that is still disabled.
    if (focusBeforeOperation_ && QApplication::focusWidget() == focusDuringOperation_ &&
        focusBeforeOperation_->isEnabled())
      focusBeforeOperation_->setFocus(Qt::OtherFocusReason);
    focusBeforeOperation_ = nullptr;
    focusDuringOperation_ = nullptr;
  }
  // Runs only after the panel is enabled again and focus is restored, so the handler sees the
  // window ready for input.
  if (!running && onOperationEnded)
    onOperationEnded();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (core::servoChangeRunning()) {
    event->ignore();
    return;
  }
  event->accept();
  // Runs only for a close that was accepted.
  if (onClosed)
    onClosed();
}

}  // namespace servotune::app
