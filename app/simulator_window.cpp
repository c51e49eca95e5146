/*
 * A small control window for the simulator panel, with toggles for adapter and servo, a family
 * chooser and an answers switch. Every user action goes through act, which runs the action on the
 * device thread and then sends the resulting panel state back to showState on the window's thread.
 * showState sets every widget from that state, so the window always shows what the device thread
 * last reported. The constructor fills the widgets once from panel_.state().
 */
#include "app/simulator_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/accessibility.h"

namespace servotune::app {

namespace {
// The order of this array is the order of the combo box entries, and a chosen index maps back
// through it.
constexpr device::ServoFamily kFamilies[] = {device::ServoFamily::Type3, device::ServoFamily::Type4,
                                             device::ServoFamily::Type2,
                                             device::ServoFamily::Legacy};

QString familyText(device::ServoFamily family) {
  // Builds the text from the pointer and its length, so the name need not end in a nul.
  return QString::fromUtf8(device::familyName(family).data(),
                           static_cast<qsizetype>(device::familyName(family).size()));
}
}  // namespace

SimulatorWindow::SimulatorWindow(sim::SimPanel& panel, Crossing& crossing, QWidget* parent)
    : QWidget(parent, Qt::Window),
      panel_(panel),
      crossing_(crossing),
      adapterButton_(new QPushButton(this)),
      servoButton_(new QPushButton(this)),
      familyList_(new QComboBox(this)),
      answersBox_(new QCheckBox("Adapter answers", this)),
      status_(new QLabel(this)) {
  setWindowTitle("Simulator");
  setObjectName("Simulator");
  installAccessibility();
  setAccessibleRole(this, QAccessible::Window);
  // Closing this window leaves the program running; closing the main window ends both.
  setAttribute(Qt::WA_QuitOnClose, false);
  adapterButton_->setObjectName("adapterButton");
  servoButton_->setObjectName("servoButton");
  familyList_->setObjectName("familyList");
  familyList_->setAccessibleName("Servo family");
  answersBox_->setObjectName("answersBox");
  answersBox_->setToolTip("Untick to make the adapter take every report and answer none");
  status_->setObjectName("status");

  for (device::ServoFamily family : kFamilies)
    familyList_->addItem(familyText(family));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(adapterButton_);
  layout->addWidget(servoButton_);
  auto* familyRow = new QFormLayout;
  familyRow->addRow("Servo family:", familyList_);
  layout->addLayout(familyRow);
  layout->addWidget(answersBox_);
  layout->addWidget(status_);

  connect(adapterButton_, &QPushButton::clicked, this,
          [this] { act([](sim::SimPanel& panel) { panel.toggleAdapter(); }); });
  connect(servoButton_, &QPushButton::clicked, this,
          [this] { act([](sim::SimPanel& panel) { panel.toggleServo(); }); });
  // activated fires only on the user's choice, not on setCurrentText in showState, so showing a
  // state does not send a new action.
  connect(familyList_, &QComboBox::activated, this, [this](int index) {
    act([family = kFamilies[index]](sim::SimPanel& panel) { panel.chooseFamily(family); });
  });
  // clicked, unlike toggled, is not emitted by setChecked in showState, so showing a state does
  // not loop back.
  connect(answersBox_, &QCheckBox::clicked, this, [this](bool answers) {
    act([answers](sim::SimPanel& panel) { panel.setAnswers(answers); });
  });
  showState(panel_.state());
}

void SimulatorWindow::refresh() {
  // An empty action whose only effect is to fetch and show the current state.
  act([](sim::SimPanel&) {});
}

// The window may be gone by the time the state comes back; it is looked at on its own thread.
void SimulatorWindow::act(std::function<void(sim::SimPanel&)> action) {
  // The QPointer turns null if the window is destroyed; the shared_ptr keeps one such pointer for
  // every copy of the lambdas.
  auto self = std::make_shared<QPointer<SimulatorWindow>>(this);
  crossing_.toDevice([&panel = panel_, &crossing = crossing_, self, action = std::move(action)] {
    action(panel);
    // The state is copied on the device thread and carried by value to the window's thread.
    crossing.toWindow([self, state = panel.state()] {
      if (*self)
        (*self)->showState(state);
    });
  });
}

void SimulatorWindow::showState(const sim::SimPanel::State& state) {
  adapterButton_->setText(state.plugged ? "Unplug adapter" : "Plug in adapter");
  servoButton_->setText(state.inserted ? "Remove servo" : "Insert servo");
  familyList_->setCurrentText(familyText(state.family));
  // The family can only change while no servo is inserted.
  familyList_->setEnabled(!state.inserted);
  familyList_->setToolTip(state.inserted ? "Remove the servo to change its family" : QString());
  answersBox_->setChecked(state.answers);
  status_->setText(QString("Adapter %1, servo %2")
                       .arg(state.plugged ? "plugged in" : "unplugged",
                            state.inserted ? "in the adapter" : "out of the adapter"));
}

}  // namespace servotune::app
