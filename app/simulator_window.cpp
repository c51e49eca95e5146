#include "app/simulator_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace servotune::app {

namespace {
constexpr device::ServoFamily kFamilies[] = {device::ServoFamily::Type3, device::ServoFamily::Type4,
                                             device::ServoFamily::Type2,
                                             device::ServoFamily::Legacy};

QString familyText(device::ServoFamily family) {
  return QString::fromUtf8(device::familyName(family).data(),
                           static_cast<qsizetype>(device::familyName(family).size()));
}
}  // namespace

SimulatorWindow::SimulatorWindow(sim::SimController& simulator, Guard guard, QWidget* parent)
    : QWidget(parent, Qt::Window),
      simulator_(simulator),
      guard_(std::move(guard)),
      adapterButton_(new QPushButton(this)),
      servoButton_(new QPushButton(this)),
      familyList_(new QComboBox(this)),
      answersBox_(new QCheckBox("Adapter answers", this)),
      status_(new QLabel(this)) {
  setWindowTitle("Simulator");
  setObjectName("Simulator");
  // Closing this window leaves the program running; closing the main window ends both.
  setAttribute(Qt::WA_QuitOnClose, false);
  adapterButton_->setObjectName("adapterButton");
  servoButton_->setObjectName("servoButton");
  familyList_->setObjectName("familyList");
  answersBox_->setObjectName("answersBox");
  answersBox_->setToolTip("Untick to make the adapter take every report and answer none");
  status_->setObjectName("status");

  for (device::ServoFamily family : kFamilies)
    familyList_->addItem(familyText(family));
  if (simulator_.adapter().servo)
    family_ = simulator_.adapter().servo->family();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(adapterButton_);
  layout->addWidget(servoButton_);
  auto* familyRow = new QFormLayout;
  familyRow->addRow("Servo family:", familyList_);
  layout->addLayout(familyRow);
  layout->addWidget(answersBox_);
  layout->addWidget(status_);

  connect(adapterButton_, &QPushButton::clicked, this, &SimulatorWindow::toggleAdapter);
  connect(servoButton_, &QPushButton::clicked, this, &SimulatorWindow::toggleServo);
  connect(familyList_, &QComboBox::activated, this,
          [this](int index) { chooseFamily(kFamilies[index]); });
  connect(answersBox_, &QCheckBox::clicked, this, [this](bool answers) {
    simulator_.adapter().setAnswers(answers);
    showState();
  });
  showState();
}

void SimulatorWindow::toggleAdapter() {
  const bool plugged = simulator_.isPlugged(sim::SimController::kAdapterIdentity);
  guard_([this, plugged] {
    if (plugged)
      simulator_.unplugAdapter();
    else
      simulator_.plugAdapter();
  });
  showState();
}

void SimulatorWindow::toggleServo() {
  std::optional<sim::SimServo>& socket = simulator_.adapter().servo;
  if (socket) {
    removedServo_ = std::move(socket);
    socket.reset();
  } else {
    socket = removedServo_ ? std::move(removedServo_) : sim::SimServo::make(family_);
    removedServo_.reset();
  }
  showState();
}

void SimulatorWindow::chooseFamily(device::ServoFamily family) {
  if (simulator_.adapter().servo)
    return;
  family_ = family;
  // The fresh servo keeps the boot loader's version and identity that the program was given.
  sim::SimServo fresh = sim::SimServo::make(family);
  if (removedServo_)
    fresh.bootLoader().setSettings(removedServo_->bootLoader().settings());
  removedServo_ = std::move(fresh);
  showState();
}

const std::optional<sim::SimServo>& SimulatorWindow::servo() const {
  return simulator_.adapter().servo ? simulator_.adapter().servo : removedServo_;
}

void SimulatorWindow::showState() {
  const bool plugged = simulator_.isPlugged(sim::SimController::kAdapterIdentity);
  const bool inserted = simulator_.adapter().servo.has_value();
  adapterButton_->setText(plugged ? "Unplug adapter" : "Plug in adapter");
  servoButton_->setText(inserted ? "Remove servo" : "Insert servo");
  familyList_->setCurrentText(familyText(family_));
  familyList_->setEnabled(!inserted);
  familyList_->setToolTip(inserted ? "Remove the servo to change its family" : QString());
  answersBox_->setChecked(simulator_.adapter().answers());
  status_->setText(QString("Adapter %1, servo %2")
                       .arg(plugged ? "plugged in" : "unplugged",
                            inserted ? "in the adapter" : "out of the adapter"));
}

}  // namespace servotune::app
