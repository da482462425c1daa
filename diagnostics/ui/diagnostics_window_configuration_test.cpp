#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "diagnostics/engine/ecu_catalogue.h"
#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/configuration_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/simulated_session.h"
#include "diagnostics/ui/trouble_codes_panel.h"
#include "diagnostics/ui/warning_limits_dialog.h"
#include "diagnostics/ui/window_test_options.h"
#include "testing/event_wait.h"
#include "testing/program_folder_files.h"
#include "testing/temp_folder.h"
#include "testing/window_snapshot.h"
#include "testing/window_tidiness.h"

namespace kovir::diagnostics {
namespace {

using kovir::testing::IniText;
using kovir::testing::NumberedParameters;
using kovir::testing::ParameterFile;
using kovir::testing::TempFolder;

std::string Str(const QString& text) { return text.toStdString(); }

class ConfigurationPanelWindow : public ::testing::Test {
 protected:
  ConfigurationPanelWindow() {
    std::filesystem::create_directories(home / "ini");
    WriteDataFiles(100, 3);
  }

  DiagnosticsWindowOptions Options() {
    return WindowTestOptions(home, messages);
  }

  // `rows` parameters P0, P1, ... of `type`, each asking `request` of the ECU.
  void WriteDataFiles(std::int32_t type, int rows, const std::string& request = "") {
    home.Write("DATA_ECU/" + std::to_string(type) + ".rec",
               ParameterFile(NumberedParameters(rows, "P", request)));
    home.Write("DATA_ECU/" + std::to_string(type) + ".err", "0100 A\r\n");
  }

  // The program starts with `type` as the stored ECU type.
  void StoreType(std::int32_t type) {
    WriteDataFiles(type, 4);
    home.Write("ini/setup.ini", "[SETUP]\r\nTYPE_BLOK=" + std::to_string(type) + "\r\n");
  }

  // The user picks option `index` of the option list.
  static void ChooseOption(DiagnosticsWindow& form, int index) {
    form.configuration_->ComboBox3->setCurrentIndex(index);
    emit form.configuration_->ComboBox3->activated(index);
  }

  // The program starts with `type` as the stored ECU type, and a session with the unit behind
  // an ELM327 is ready to run: the unit answers its start and the configuration panel's idle
  // request, and `answers` (a script: the configuration reads the test makes). The views tick
  // only when the test ticks them, so that a value read stays for the tick that shows it.
  DiagnosticsWindowOptions OptionsWithUnit(std::int32_t type, const std::string& answers = "") {
    // The cluster starts with 10 C0 and idles on 22 01 01; the body units start and idle on
    // 22 00 01. Their parameters ask the same, so that the mode menu's request is answered too.
    WriteDataFiles(type, 4, type == 1680 ? "220101" : "220001");
    const std::string start = type == 1680 ? "10 C0 = 50 C0\n22 01 01 = 62 01 01 00\n"
                                           : "22 00 01 = 62 00 01 00 00 00 00\n";
    session = std::make_unique<SimulatedEcuSession>(home, start + answers,
                                                    SimulatedEcuSession::Adapter::Elm327,
                                                    "TYPE_BLOK=" + std::to_string(type) + "\r\n");
    DiagnosticsWindowOptions options = Options();
    session->Attach(options, SimulatedEcuSession::ViewTimers::TestTicks);
    return options;
  }

  // The start button, and the unit's first answer; the panel is open by then, so that the
  // session idles on the panel's own request.
  bool Start(DiagnosticsWindow& form) { return session->StartUntilFirstAnswer(form); }

  // "Узнать значение": the unit answers the chosen option's read, and the clock runs until the
  // value is in the decoders' display.
  // The mechanic reads again only after a moment: two clicks of the key within the double-click
  // interval are one press, carried out once.
  bool ReadValue(DiagnosticsWindow& form) {
    session->AdvanceUntil([] { return false; }, DefaultDoubleClickMs + 1);
    form.configuration_->btn_get_value->click();
    return session->AdvanceUntil([&] { return form.Program().Configuration().Ready(); });
  }

  // A value no answer of the unit carries (a fraction, a number outside an on/off option's 0
  // and 1), stored in `entry` as a configuration decoder stores one, with the ready flag, while
  // the session runs: what the panel makes of it.
  static void StoreValueNoAnswerCarries(DiagnosticsWindow& form, std::size_t entry, double value) {
    DecoderResult stored;
    stored.configValues.emplace_back(entry, value);
    stored.configurationRead = true;
    form.Program().Configuration().Take(stored);
  }

  static bool Shown(const QWidget* widget) { return !widget->isHidden(); }

  // Whether all of `widget` lies inside each of its parents, so that none of it is clipped.
  static bool Whole(const QWidget& widget) {
    const QWidget& window = *widget.window();
    const QRect area(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &window;
         parent = parent->parentWidget()) {
      if (!QRect(parent->mapTo(&window, QPoint(0, 0)), parent->size()).contains(area)) return false;
    }
    return window.rect().contains(area);
  }

  // The rectangle the sibling `widgets` take together, in their parent.
  static QRect Area(std::initializer_list<const QWidget*> widgets) {
    QRect area;
    for (const QWidget* widget : widgets) area = area.united(widget->geometry());
    return area;
  }

  // The window at `size` with the configuration panel open and laid out.
  static void ShowPanel(DiagnosticsWindow& form, const QSize& size) {
    form.show();
    form.resize(size);
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form.size() == size; }));
    form.modeMenu_->Key_DopModeClick();
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return form.configuration_->isVisible(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  }

  TempFolder home;
  std::vector<std::string> messages;
  std::unique_ptr<SimulatedEcuSession> session;  // outlives the test's window
};

TEST_F(ConfigurationPanelWindow, ClusterConsumptionUnitReadsBackAsGallonUs) {
  // Identifier 01 05, b3 & 0x03 = 2.
  WindowWithProgram form1(OptionsWithUnit(1680, "22 01 05 = 62 01 05 02\n"));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(Start(form1));
  EXPECT_EQ(Str(form1.configuration_->GroupBox_Param->title()), "Настройка конфигурации");
  EXPECT_EQ(form1.configuration_->ComboBox3->count(), 11);
  EXPECT_EQ(form1.configuration_->ComboBox3->currentIndex(), -1) << "no option is chosen after the set-up";
  ChooseOption(form1, 1);
  ASSERT_EQ(Str(form1.configuration_->ComboBox3->currentText()), "Единица измерения расхода");
  EXPECT_EQ(form1.configuration_->ComboBox4->count(), 4);
  EXPECT_EQ(form1.configuration_->ComboBox4->currentIndex(), -1);
  ASSERT_TRUE(ReadValue(form1));
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->ComboBox4->currentText()), "Галлон US");
  EXPECT_FALSE(form1.Program().Configuration().Ready());
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-configuration.png"));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(ConfigurationPanelWindow, RefreshWhileThePanelIsHiddenWaitsForIt) {
  // Identifier 01 04, b3 & 0x01 = 1: miles.
  WindowWithProgram form1(OptionsWithUnit(1680, "22 01 04 = 62 01 04 01\n"));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(Start(form1));
  ChooseOption(form1, 0);
  // The value comes in, and the user leaves the panel before the views show it.
  ASSERT_TRUE(ReadValue(form1));
  form1.Key_ExitClick();
  ASSERT_TRUE(form1.configuration_->isHidden());
  form1.Timer4Timer();
  EXPECT_TRUE(form1.Program().Configuration().Ready());
  EXPECT_EQ(form1.configuration_->ComboBox4->currentIndex(), -1);
  form1.modeMenu_->Key_DopModeClick();
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->ComboBox4->currentText()), "Мили");
  EXPECT_FALSE(form1.Program().Configuration().Ready());
}

TEST_F(ConfigurationPanelWindow, ClusterOilPressureWarningShowsHundredsInTheValueBox) {
  // Identifier 01 19, b3 & 0x1F = 5: five hundred.
  WindowWithProgram form1(OptionsWithUnit(1680, "22 01 19 = 62 01 19 05\n"));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(Start(form1));
  EXPECT_FALSE(Shown(form1.configuration_->Edit1));
  ChooseOption(form1, 9);
  EXPECT_TRUE(Shown(form1.configuration_->Label6));
  EXPECT_TRUE(Shown(form1.configuration_->Edit1));
  EXPECT_FALSE(Shown(form1.configuration_->ComboBox4));
  ASSERT_TRUE(ReadValue(form1));
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->Edit1->text()), "500");
  // A fraction, which the unit's byte never carries, shows its hundreds as well.
  StoreValueNoAnswerCarries(form1, 9, 0.35);
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->Edit1->text()), "35");

  // Freeshift: back to the list, refilled with its four items and none selected.
  ChooseOption(form1, 5);
  EXPECT_FALSE(Shown(form1.configuration_->Edit1));
  EXPECT_TRUE(Shown(form1.configuration_->ComboBox4));
  ASSERT_EQ(form1.configuration_->ComboBox4->count(), 4);
  EXPECT_EQ(Str(form1.configuration_->ComboBox4->itemText(3)), "Не используется");
  EXPECT_EQ(form1.configuration_->ComboBox4->currentIndex(), -1);
}

TEST_F(ConfigurationPanelWindow, BodyUnitSwitchesBetweenButtonsAndValueBox) {
  // Routine 00 05's result, b4 & 0x01: on.
  WindowWithProgram form1(OptionsWithUnit(143, "31 03 00 05 = 71 03 00 05 01\n"));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(Start(form1));
  ChooseOption(form1, 2);  // "Режим ступенчатой разблокировки дверей"
  EXPECT_TRUE(Shown(form1.configuration_->RadioButton1));
  EXPECT_TRUE(Shown(form1.configuration_->RadioButton2));
  EXPECT_FALSE(Shown(form1.configuration_->Label6));
  EXPECT_FALSE(Shown(form1.configuration_->Edit1));
  ASSERT_TRUE(ReadValue(form1));
  form1.Timer4Timer();
  EXPECT_TRUE(form1.configuration_->RadioButton1->isChecked());
  EXPECT_FALSE(form1.configuration_->RadioButton2->isChecked());
  session->Answer("31 03 00 05 = 71 03 00 05 00\n");  // off
  ASSERT_TRUE(ReadValue(form1));
  form1.Timer4Timer();
  EXPECT_FALSE(form1.configuration_->RadioButton1->isChecked());
  EXPECT_TRUE(form1.configuration_->RadioButton2->isChecked());
  StoreValueNoAnswerCarries(form1, 2, 3);
  form1.Timer4Timer();
  EXPECT_TRUE(form1.configuration_->RadioButton2->isChecked()) << "a value other than 0 or 1 changes nothing";

  ChooseOption(form1, 5);  // "Задержка выключения плафона освещения"
  EXPECT_FALSE(Shown(form1.configuration_->RadioButton1));
  EXPECT_FALSE(Shown(form1.configuration_->RadioButton2));
  EXPECT_TRUE(Shown(form1.configuration_->Label6));
  EXPECT_TRUE(Shown(form1.configuration_->Edit1));

  ChooseOption(form1, 4);  // "Задержка стеклоочистителей после омывателя"
  // Routine 00 01's result: b4 tens.
  session->Answer("31 03 00 01 = 71 03 00 01 02\n");
  ASSERT_TRUE(ReadValue(form1));
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->Edit1->text()), "20");
  // Half a second, which the unit's tens never carry, rounds half to even.
  StoreValueNoAnswerCarries(form1, 4, 2.5);
  form1.Timer4Timer();
  EXPECT_EQ(Str(form1.configuration_->Edit1->text()), "2");
}

// The body unit 143 shows both its editors until an option is chosen, each whole and beside the
// other; a choice shows only the editor of its kind, on/off or a number. The keys under the
// editors stay where they are whichever editors show.
TEST_F(ConfigurationPanelWindow, BodyUnitShowsBothEditorsUntilAChoiceAndTheKeysStayInPlace) {
  // The options in turn, switching between the two kinds; true for an on/off option.
  const std::pair<int, bool> choices[] = {{0, true}, {4, false}, {1, true}, {5, false},
                                          {2, true}, {6, false}, {3, true}};
  StoreType(143);
  for (const QSize& size : {QSize(1024, 768), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    WindowWithProgram form1(Options());
    ShowPanel(form1, size);
    const ConfigurationPanel& panel = *form1.configuration_;
    const auto editors = [&](const std::string& when, bool valueBox, bool onOff) {
      EXPECT_EQ(Shown(panel.Label6), valueBox) << when;
      EXPECT_EQ(Shown(panel.Edit1), valueBox) << when;
      EXPECT_EQ(Shown(panel.RadioButton1), onOff) << when;
      EXPECT_EQ(Shown(panel.RadioButton2), onOff) << when;
      EXPECT_FALSE(Shown(panel.ComboBox4)) << when;
    };

    editors("before a choice, " + at, true, true);
    for (const QWidget* editor :
         std::initializer_list<const QWidget*>{panel.Label6, panel.Edit1, panel.RadioButton1, panel.RadioButton2}) {
      EXPECT_TRUE(editor->isVisible()) << editor->objectName().toStdString() << ", " << at;
      EXPECT_TRUE(Whole(*editor)) << editor->objectName().toStdString() << ", " << at;
    }
    EXPECT_EQ(kovir::testing::Describe(kovir::testing::CutTexts(*panel.GroupBox_Param)), "") << at;
    EXPECT_FALSE(Area({panel.Label6, panel.Edit1}).intersects(Area({panel.RadioButton1, panel.RadioButton2})))
        << "the value box and the radio buttons apart, " << at;
    EXPECT_FALSE(panel.RadioButton1->geometry().intersects(panel.RadioButton2->geometry())) << at;

    const QPoint keys = panel.btn_get_value->mapTo(&panel, QPoint(0, 0));
    const QRect resets = panel.GroupBox2->geometry();
    for (const auto& [option, onOff] : choices) {
      ChooseOption(form1, option);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      const std::string chosen = Str(panel.ComboBox3->currentText()) + ", " + at;
      editors(chosen, !onOff, onOff);
      EXPECT_EQ(panel.btn_get_value->mapTo(&panel, QPoint(0, 0)), keys) << chosen;
      EXPECT_EQ(panel.GroupBox2->geometry(), resets) << chosen;
    }
  }
}

// Every key is as wide as its caption needs at both window sizes: none squeezed, none stretched
// across the panel.
TEST_F(ConfigurationPanelWindow, KeysAreAsWideAsTheirCaptions) {
  for (const std::int32_t type : {143, 190}) {  // 190 shows all three reset keys
    StoreType(type);
    for (const QSize& size : {QSize(1024, 768), QSize(1280, 800)}) {
      WindowWithProgram form1(Options());
      ShowPanel(form1, size);
      for (const QPushButton* key : form1.configuration_->findChildren<QPushButton*>()) {
        if (!key->isVisible()) continue;
        EXPECT_EQ(key->width(), key->sizeHint().width())
            << Str(key->text()) << ", type " << type << ", " << size.width() << "x" << size.height();
      }
    }
  }
}

// "Узнать значение" and "Установить значение" write nothing while no option is chosen (the body
// unit 140 reads all its options at once, so its read key writes all the same): disabled until
// one is, their state following the list.
TEST_F(ConfigurationPanelWindow, KeysThatWriteNothingWithoutAnOptionAreDisabled) {
  for (const std::int32_t type : {143, 140}) {
    StoreType(type);
    WindowWithProgram form1(Options());
    ShowPanel(form1, QSize(1024, 768));
    const ConfigurationPanel& panel = *form1.configuration_;
    EXPECT_EQ(panel.btn_get_value->isEnabled(), type == 140) << type;
    EXPECT_FALSE(panel.btn_set_value->isEnabled()) << type;
    ChooseOption(form1, 0);
    EXPECT_TRUE(panel.btn_get_value->isEnabled()) << type;
    EXPECT_TRUE(panel.btn_set_value->isEnabled()) << type;
    panel.ComboBox3->setCurrentIndex(-1);
    EXPECT_EQ(panel.btn_get_value->isEnabled(), type == 140) << type;
    EXPECT_FALSE(panel.btn_set_value->isEnabled()) << type;
  }
}

// With no option chosen the read key sends nothing, so the value here is one no answer brings.
TEST_F(ConfigurationPanelWindow, RefreshWithNoOptionOrNoConfigurationGroupIsConsumed) {
  {
    WindowWithProgram form1(OptionsWithUnit(1680));
    form1.show();
    form1.modeMenu_->Key_DopModeClick();
    ASSERT_TRUE(Start(form1));
    StoreValueNoAnswerCarries(form1, 0, 1);
    form1.Timer4Timer();
    EXPECT_FALSE(form1.Program().Configuration().Ready());
    EXPECT_EQ(form1.configuration_->ComboBox4->currentIndex(), -1);
    EXPECT_TRUE(form1.configuration_->Edit1->text().isEmpty());
  }
  WindowWithProgram form1(OptionsWithUnit(190));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(Start(form1));
  EXPECT_FALSE(Shown(form1.configuration_->GroupBox_Param));
  StoreValueNoAnswerCarries(form1, 0, 1);
  form1.Timer4Timer();
  EXPECT_FALSE(form1.Program().Configuration().Ready());
}

TEST_F(ConfigurationPanelWindow, StatusLabelIsClearedByItsTenSecondTimer) {
  WindowWithProgram form1(Options());
  EXPECT_TRUE(form1.configuration_->Label34->text().isEmpty());
  EXPECT_EQ(form1.configuration_->Timer12().Interval(), 10000u);
  EXPECT_FALSE(form1.configuration_->Timer12().Enabled());
  EXPECT_EQ(Str(form1.configuration_->ConfigurationOptionCaption->text()), "Параметр конфигурации");
  form1.configuration_->Label34->setText(QStringLiteral("Значение установлено"));
  form1.configuration_->Timer12Timer();
  EXPECT_TRUE(form1.configuration_->Label34->text().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The reset's confirmation.

// The program's boxes as they come, handled from the event loop that shows them (a modal box
// runs its own, so the test's waiting loop stands still under it): the first box with `text` is
// handed to `whileOpen` and then closed with its OK key, every later one with that text is closed
// at once, and any other box is noted and closed.
class BoxesAsTheyCome {
 public:
  BoxesAsTheyCome(std::string text, std::function<void(QMessageBox&)> whileOpen)
      : text_(QString::fromStdString(text)), whileOpen_(std::move(whileOpen)) {
    QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
    look_.start(10);
  }

  int Closed() const { return closed_; }
  const std::vector<std::string>& Others() const { return others_; }

 private:
  void Look() {
    if (handling_) return;  // `whileOpen` runs the events: this timer comes again inside it
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      handling_ = true;
      if (box->text() != text_) {
        others_.push_back(Str(box->text()));
      } else if (closed_ == 0) {
        whileOpen_(*box);
      }
      if (box->text() == text_) ++closed_;
      if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok != nullptr) {
        ok->click();
      } else {
        box->close();
      }
      handling_ = false;
      return;
    }
  }

  QString text_;
  std::function<void(QMessageBox&)> whileOpen_;
  QTimer look_;
  bool handling_ = false;
  int closed_ = 0;
  std::vector<std::string> others_;
};

// The LADA panel 191 behind an ELM327: it starts with 3E 00, idles on 22 02 00 while the
// configuration panel is shown and confirms each of its resets, and the program shows that
// confirmation in its own box.
class ResetConfirmationWindow : public ConfigurationPanelWindow {
 protected:
  static constexpr const char* Confirmation = "Команда сброс: выполнена";
  static constexpr std::string_view Idle = "220200";

  DiagnosticsWindowOptions OptionsWithPanel191() {
    WriteDataFiles(191, 4, "220200");
    session = std::make_unique<SimulatedEcuSession>(
        home,
        "3E 00 = 7E 00\n22 02 00 = 62 02 00 00 00 00 00\n"
        "11 01 = 51 01\n11 90 = 51 90\n11 91 = 51 91\n",
        SimulatedEcuSession::Adapter::Elm327, "TYPE_BLOK=191\r\n");
    DiagnosticsWindowOptions options = Options();
    options.showMessage = nullptr;  // the program's own boxes
    session->Attach(options);
    return options;
  }

  // The requests the program has written to the adapter, as hexadecimal digits without blanks
  // or line ends: "1101".
  std::vector<std::string> Requests() const {
    std::vector<std::string> requests;
    for (const std::string& text : session->WrittenTexts()) {
      std::string digits;
      for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
          digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (c != ' ' && c != '\r' && c != '\n') {
          digits += c;  // an adapter's command ("AT ...") stays apart from the requests
        }
      }
      requests.push_back(digits);
    }
    return requests;
  }
  // How many times `request` has been written, from the `from`-th write on.
  std::size_t Written(std::string_view request, std::size_t from = 0) const {
    const std::vector<std::string> requests = Requests();
    return static_cast<std::size_t>(std::count(
        requests.begin() + static_cast<std::ptrdiff_t>(std::min(from, requests.size())),
        requests.end(), request));
  }

  // What the engine holds of the user's commands: any press changes it.
  struct Commands {
    std::uint8_t commandState = 0;
    bool pressed = false;
    std::uint8_t pressedCode = 0;
    std::uint32_t pressedAtMs = 0;
    bool operator==(const Commands&) const = default;
  };
  static Commands CommandsOf(DiagnosticsWindow& form) {
    const Session& state = form.Program().Engine().State();
    return {state.CommandState, state.Pressed.has_value(),
            state.Pressed ? state.Pressed->code : std::uint8_t{0},
            state.Pressed ? state.Pressed->pressedAtMs : 0};
  }

  // A click of the left mouse button at the middle of `key`, delivered to the main window's
  // native window as the window system delivers a user's click: it passes Qt's check for a
  // modal window over the main window, which a click sent to the key itself would skip.
  static void ClickThroughTheWindow(DiagnosticsWindow& form, const QPushButton& key) {
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      key.mapTo(&form, key.rect().center()));
  }
  // The window shown with the configuration panel open, `key` under the mouse where the click
  // goes.
  static bool ShownWithKeyUnderTheClick(DiagnosticsWindow& form, const QPushButton& key) {
    form.show();
    form.modeMenu_->Key_DopModeClick();
    return kovir::testing::ProcessEventsUntil([&] {
      return form.windowHandle() != nullptr && form.windowHandle()->isExposed() &&
             key.isVisible() && key.isEnabled() &&
             form.childAt(key.mapTo(&form, key.rect().center())) == &key;
    });
  }
};

// While the box that confirms a reset is shown, no key of the window can be pressed: a click on
// a reset key presses nothing and nothing goes to the ECU, however long the box stays. Once it
// is closed the session polls again, and the same click carries the reset out once.
TEST_F(ResetConfirmationWindow, BoxIsModalSoNoKeyIsPressedUntilItIsClosed) {
  struct ResetKey {
    CommandKey* ConfigurationPanel::*key;
    std::string_view request;
  };
  const ResetKey resetKeys[] = {{&ConfigurationPanel::btn_soft_reset, "1101"},
                                {&ConfigurationPanel::btn_hard_reset, "1190"},
                                {&ConfigurationPanel::btn_learning, "1191"}};
  for (const auto& [member, request] : resetKeys) {
    int presses = 0;  // of any reset key, as the keys themselves tell them
    WindowWithProgram form1(OptionsWithPanel191());
    ConfigurationPanel& panel = *form1.configuration_;
    QPushButton& key = *(panel.*member);
    const std::string name = Str(key.objectName());
    ASSERT_TRUE(ShownWithKeyUnderTheClick(form1, key)) << name;
    for (QPushButton* reset : {panel.btn_soft_reset, panel.btn_hard_reset, panel.btn_learning}) {
      QObject::connect(reset, &QPushButton::pressed, [&presses] { ++presses; });
    }
    ASSERT_TRUE(Start(form1)) << name;
    ASSERT_TRUE(session->AdvanceUntil([&] { return Written(Idle) >= 1; })) << name;

    bool modal = false;
    bool heldOpen = false;
    std::size_t writesAtTheClose = 0;
    BoxesAsTheyCome boxes(Confirmation, [&, &request = request](QMessageBox& box) {
      const auto onTop = [&box] { return QApplication::activeModalWidget() == &box; };
      modal = kovir::testing::ProcessEventsUntil(onTop) ||
              box.windowModality() != Qt::NonModal;
      const Commands before = CommandsOf(form1);
      const int pressesBefore = presses;
      const std::size_t writes = Requests().size();
      EXPECT_EQ(Requests().back(), request) << name << ": written after the reset's answer";
      for (QPushButton* reset : {panel.btn_soft_reset, panel.btn_hard_reset, panel.btn_learning}) {
        ClickThroughTheWindow(form1, *reset);
      }
      // A second of the session's time, its events running: the box holds the session.
      session->AdvanceUntil([] { return false; }, 1000);
      heldOpen = box.isVisible() && presses == pressesBefore && Requests().size() == writes &&
                 CommandsOf(form1) == before;
      EXPECT_EQ(presses, pressesBefore) << name << ": a click under the box pressed a key";
      EXPECT_EQ(Requests().size(), writes) << name << ": written while the box was open";
      EXPECT_TRUE(CommandsOf(form1) == before)
          << name << ": the engine got a command while the box was open";
      writesAtTheClose = Requests().size();
    });

    ClickThroughTheWindow(form1, key);
    ASSERT_EQ(presses, 1) << name;
    ASSERT_TRUE(session->AdvanceUntil([&] { return boxes.Closed() == 1; })) << name;
    EXPECT_TRUE(modal) << name << ": the box is not modal over the window";
    EXPECT_TRUE(heldOpen) << name;
    EXPECT_EQ(Written(request), 1u) << name;

    // Closed: the session polls again, and nothing clicked under the box goes out.
    ASSERT_TRUE(session->AdvanceUntil([&] { return Written(Idle, writesAtTheClose) >= 2; }))
        << name << ": the session does not poll again once the box is closed";
    EXPECT_EQ(Requests().at(writesAtTheClose), Idle) << name;
    EXPECT_EQ(Written(request), 1u) << name;
    EXPECT_EQ(presses, 1) << name;

    // The same click now presses the key, and its reset goes out once.
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil(
        [] { return QApplication::activeModalWidget() == nullptr; }));
    ClickThroughTheWindow(form1, key);
    EXPECT_EQ(presses, 2) << name;
    ASSERT_TRUE(session->AdvanceUntil([&] { return boxes.Closed() == 2; })) << name;
    const std::size_t afterSecondBox = Requests().size();
    ASSERT_TRUE(session->AdvanceUntil([&] { return Written(Idle, afterSecondBox) >= 2; }))
        << name;
    EXPECT_EQ(Written(request), 2u) << name;
    EXPECT_TRUE(boxes.Others().empty()) << name << ": " << boxes.Others().front();
  }
}

// ---------------------------------------------------------------------------------------------
// A panel reached from the menu beside another.

class PanelFromTheMenuWindow : public ResetConfirmationWindow {
 protected:
  void TriggerMenuItem(DiagnosticsWindow& form, const std::string& menuTitle,
                       const std::string& item) {
    for (QAction* menuAction : form.menuBar()->actions()) {
      if (menuAction->menu() == nullptr || Str(menuAction->text()) != menuTitle) continue;
      for (QAction* action : menuAction->menu()->actions()) {
        if (Str(action->text()) == item) {
          action->trigger();
          return;
        }
      }
    }
    ADD_FAILURE() << menuTitle << " / " << item << " not in the menu";
  }
  // The body unit 140 (its rows on its sequence from 21 30) behind an ELM327, holding the codes
  // 0301 and E001; `more` adds answers to its script.
  void StartBodyUnitBehindAnElm327(const std::string& more) {
    WriteDataFiles(140, 40, "2130");
    session = std::make_unique<SimulatedEcuSession>(
        home,
        "21 01 = 61 01 7F 00\n21 30 = 61 30 18 0C 00 00 00 00 00 00\n"
        "21 35 = 61 35 22 00 00 00 00\n31 10 00 00 00 = 71 10 00 00 2A 19\n"
        "18 00 = 58 02 03 01 E0 01\n" + more,
        SimulatedEcuSession::Adapter::Elm327, "TYPE_BLOK=140\r\n");
  }
};

// The body unit 140 behind an ELM327 on its configuration panel, then "Чтение ошибок" from the
// "Диагностика" menu: the codes panel is the screen in place of the configuration, 18 00 is asked
// and both codes the unit holds are listed.
TEST_F(PanelFromTheMenuWindow, CodesFromTheMenuBesideTheConfigurationAreReadAndListed) {
  StartBodyUnitBehindAnElm327("");
  DiagnosticsWindowOptions options = Options();
  session->Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  form1.modeMenu_->Key_DopModeClick();
  ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] {
    return form1.windowHandle() != nullptr && form1.windowHandle()->isExposed() &&
           form1.configuration_->isVisible();
  }));
  ASSERT_TRUE(Start(form1));
  ASSERT_TRUE(session->AdvanceUntil([&] { return Written("2135") >= 2; }));

  TriggerMenuItem(form1, "Диагностика", "Чтение ошибок");
  const std::size_t from = Requests().size();
  const auto listed = [&form1](const char* code) {
    return form1.troubleCodes_->Memo1->toPlainText().contains(QString::fromUtf8(code));
  };
  ASSERT_TRUE(session->AdvanceUntil(
      [&] { return Written("1800", from) >= 2 && listed("0301") && listed("E001"); }))
      << Str(form1.troubleCodes_->Memo1->toPlainText());
  EXPECT_TRUE(form1.troubleCodes_->isVisible());
  EXPECT_FALSE(form1.configuration_->isVisible());
  // Only the configuration's request chosen before the click may still go out after it.
  EXPECT_LE(Written("2135", from), 1u);
  EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-codes-from-the-menu.png"));
  if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
    EXPECT_TRUE(kovir::testing::SaveScreenSnapshot(form1, "KOVIR_DIAGNOSTICS-codes-from-the-menu-screen.png"));
  }
}

// "СБРОС" is not available on the codes panel until the visit's codes are listed, whichever way
// the panel was reached (the mode menu's key, or the menu's "Чтение ошибок" beside the
// configuration): a click on it then writes nothing. It becomes available as the list shows the
// codes, and a click then clears them once (the body unit 140 behind an ELM327: 18 00 reads, 14
// clears).
TEST_F(PanelFromTheMenuWindow, ClearKeyIsAvailableOnceTheVisitsCodesAreListed) {
  enum class Way { ModeMenuKey, MenuBesideTheConfiguration };
  for (const Way way : {Way::ModeMenuKey, Way::MenuBesideTheConfiguration}) {
    SCOPED_TRACE(way == Way::ModeMenuKey ? "the mode menu's key"
                                         : "the menu beside the configuration");
    StartBodyUnitBehindAnElm327("14 = 54\n");
    DiagnosticsWindowOptions options = Options();
    session->Attach(options);
    WindowWithProgram form1(std::move(options));
    form1.show();
    if (way == Way::MenuBesideTheConfiguration) form1.modeMenu_->Key_DopModeClick();
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] {
      return form1.windowHandle() != nullptr && form1.windowHandle()->isExposed();
    }));
    ASSERT_TRUE(Start(form1));
    // A few exchanges of the panel shown before the codes.
    const std::size_t started = Requests().size();
    ASSERT_TRUE(session->AdvanceUntil([&] { return Requests().size() >= started + 3; }));

    const std::size_t visit = Requests().size();
    if (way == Way::ModeMenuKey) {
      ClickThroughTheWindow(form1, *form1.modeMenu_->Key_ReadErrors);
    } else {
      TriggerMenuItem(form1, "Диагностика", "Чтение ошибок");
    }
    QPushButton& key = *form1.troubleCodes_->Key_Clear_Errors;
    ASSERT_TRUE(kovir::testing::ProcessEventsUntil([&] { return key.isVisible(); }));
    EXPECT_FALSE(key.isEnabled()) << "available before the codes are listed";
    ClickThroughTheWindow(form1, key);
    const auto listed = [&form1] {
      const QString text = form1.troubleCodes_->Memo1->toPlainText();
      return text.contains(QStringLiteral("0301")) && text.contains(QStringLiteral("E001"));
    };
    // The key follows the list from the moment it shows the codes.
    bool enabledUnlisted = false;
    ASSERT_TRUE(session->AdvanceUntil([&] {
      enabledUnlisted |= key.isEnabled() && !listed();
      return listed();
    })) << Str(form1.troubleCodes_->Memo1->toPlainText());
    EXPECT_FALSE(enabledUnlisted) << "available before the codes were listed";
    EXPECT_TRUE(key.isEnabled()) << "not available once the codes are listed";
    EXPECT_EQ(Written("14", visit), 0u) << "the click before the list cleared the codes";

    const std::size_t pressedAt = Requests().size();
    ClickThroughTheWindow(form1, key);
    ASSERT_TRUE(session->AdvanceUntil([&] { return Written("14", pressedAt) >= 1; }))
        << "the click once the codes were listed did not clear them";
    const std::size_t cleared = Requests().size();
    ASSERT_TRUE(session->AdvanceUntil([&] { return Written("1800", cleared) >= 1; }))
        << "the codes are not read again after the clearing";
    EXPECT_EQ(Written("14", visit), 1u);
    if (way == Way::ModeMenuKey) {
      EXPECT_TRUE(kovir::testing::SaveSnapshot(form1, "KOVIR_DIAGNOSTICS-codes-clear-key.png"));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Warning limits.

class WarningLimitWindow : public ConfigurationPanelWindow {
 protected:
  static std::size_t ItemOfType(const WarningLimitsDialog& dialog, std::int32_t type) {
    for (std::size_t i = 0; i < dialog.DopuskiEcuList.size(); ++i) {
      if (dialog.DopuskiEcuList[i] == type) return i;
    }
    return 0;
  }
};

TEST_F(WarningLimitWindow, DialogIsMadeAtStartAndShownByTheMenu) {
  WindowWithProgram form1(Options());
  form1.show();
  WarningLimitsDialog& dialog = *form1.warningLimitsDialog_;
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(Str(dialog.windowTitle()), "Настройка допусков предупреждения");
  EXPECT_EQ(Str(form1.N28->text()), "Настройка");
  ASSERT_FALSE(dialog.DopuskiEcuList.empty());
  EXPECT_EQ(dialog.DopuskiEcuList.front(), 100);
  EXPECT_EQ(static_cast<std::size_t>(dialog.ComboBox1->count()), dialog.DopuskiEcuList.size());
  EXPECT_EQ(Str(dialog.ComboBox1->itemText(0)), GetEcuName(100));
  EXPECT_EQ(dialog.ComboBox2->count(), 0) << "no parameter file is read before the user opens it";

  form1.N28->trigger();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ComboBox2->count(), 3);
  EXPECT_EQ(Str(dialog.ComboBox2->currentText()), "P0");
  // Never saved: unchecked and empty.
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_TRUE(dialog.Edit1->text().isEmpty());
  EXPECT_TRUE(dialog.Edit2->text().isEmpty());

  dialog.ComboBox2->setCurrentIndex(1);
  dialog.Edit1->setText("7");
  dialog.hide();
  form1.N28->trigger();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), 1) << "shown as it was left";
  EXPECT_EQ(Str(dialog.Edit1->text()), "7");
  EXPECT_TRUE(kovir::testing::SaveSnapshot(dialog, "KOVIR_DIAGNOSTICS-warning-limits.png"));
  EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(WarningLimitWindow, SavingWritesTheParametersSectionAndShowsItAgain) {
  WindowWithProgram form1(Options());
  WarningLimitsDialog& dialog = *form1.warningLimitsDialog_;
  form1.N28->trigger();
  dialog.ComboBox2->setCurrentIndex(2);
  dialog.CheckBox1->setChecked(true);
  dialog.Edit1->setText("10");
  dialog.Edit2->setText("20,5");
  dialog.Button1->click();
  const std::filesystem::path saved = home / "ini/d100.ini";
  EXPECT_EQ(IniText(saved, "2", "AKTIVE", ""), "1");
  EXPECT_EQ(IniText(saved, "2", "MIN", ""), "10");
  EXPECT_EQ(IniText(saved, "2", "MAX", ""), "20,5");

  dialog.ComboBox2->setCurrentIndex(0);
  emit dialog.ComboBox2->activated(0);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_TRUE(dialog.Edit1->text().isEmpty());
  dialog.ComboBox2->setCurrentIndex(2);
  emit dialog.ComboBox2->activated(2);
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(Str(dialog.Edit1->text()), "10");
  EXPECT_EQ(Str(dialog.Edit2->text()), "20,5");
}

TEST_F(WarningLimitWindow, LimitThatIsNotANumberWritesNothing) {
  WindowWithProgram form1(Options());
  WarningLimitsDialog& dialog = *form1.warningLimitsDialog_;
  form1.N28->trigger();
  dialog.CheckBox1->setChecked(true);
  dialog.Edit1->setText("10");
  dialog.Edit2->setText("abc");
  dialog.Button1Click();
  EXPECT_EQ(messages, (std::vector<std::string>{"'abc' is not a valid floating point value"}));
  EXPECT_FALSE(std::filesystem::exists(home / "ini/d100.ini"));
}

TEST_F(WarningLimitWindow, ChoosingAnotherTypeListsItsParameters) {
  WriteDataFiles(1680, 5);
  home.Write("ini/d1680.ini", "[0]\r\nAKTIVE=0\r\nMIN=1,5\r\n");
  WindowWithProgram form1(Options());
  WarningLimitsDialog& dialog = *form1.warningLimitsDialog_;
  dialog.CheckBox1->setChecked(true);
  const int item = static_cast<int>(ItemOfType(dialog, 1680));
  dialog.ComboBox1->setCurrentIndex(item);
  emit dialog.ComboBox1->activated(item);
  EXPECT_EQ(dialog.ComboBox2->count(), 5);
  EXPECT_EQ(dialog.ComboBox2->currentIndex(), 0);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(Str(dialog.Edit1->text()), "1,5");
  EXPECT_EQ(Str(dialog.Edit2->text()), "99999");

  // A type without a parameter file: the error once, an empty list, and nothing to save.
  const int missing = static_cast<int>(ItemOfType(dialog, 101));
  dialog.ComboBox1->setCurrentIndex(missing);
  dialog.ComboBox1Change();
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Файл не найден\n" + (home / "DATA_ECU/101.rec").string()}));
  EXPECT_EQ(dialog.ComboBox2->count(), 0);
  dialog.Edit1->setText("1");
  dialog.Edit2->setText("2");
  dialog.Button1Click();
  EXPECT_FALSE(std::filesystem::exists(home / "ini/d101.ini"));
}

// The first type's parameter file is the dialog's business: the start-up says nothing of it, and
// the dialog tells it once when the user opens it.
TEST_F(WarningLimitWindow, MissingParameterFileIsToldOnceWhenTheDialogOpensNotAtStartUp) {
  std::filesystem::remove(home / "DATA_ECU/100.rec");
  StoreType(1680);
  WindowWithProgram form1(Options());
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(form1.Program().Selection().ecuType, 1680);
  form1.N28->trigger();
  EXPECT_EQ(messages,
            (std::vector<std::string>{"Файл не найден\n" + (home / "DATA_ECU/100.rec").string()}));
  EXPECT_EQ(form1.warningLimitsDialog_->ComboBox2->count(), 0);
  form1.warningLimitsDialog_->hide();
  form1.N28->trigger();
  EXPECT_EQ(messages.size(), 1u) << "shown again as it was left";
}

// What a workshop met: a program folder set up for the body unit 143 only, without the start/stop
// pictures and without any file of type 100. Neither is a fault the user must put right, so from
// the start-up to five seconds into a session no message box comes up.
TEST_F(WarningLimitWindow, FolderOfType143WithoutPicturesOrType100FilesShowsNoMessageBox) {
  // The unit behind an ELM327, as OptionsWithUnit sets it up, but with the presentation cycle
  // and the views' timers running on the session's clock, as in a session the user watches.
  WriteDataFiles(143, 4, "220001");
  session = std::make_unique<SimulatedEcuSession>(home, "22 00 01 = 62 00 01 00 00 00 00\n",
                                                  SimulatedEcuSession::Adapter::Elm327,
                                                  "TYPE_BLOK=143\r\n");
  DiagnosticsWindowOptions options = Options();
  session->Attach(options);
  std::filesystem::remove(home / "DATA_ECU/100.rec");
  std::filesystem::remove(home / "DATA_ECU/100.err");
  std::filesystem::remove_all(home / "BMP");
  options.showMessage = nullptr;  // the program's own message boxes
  std::vector<std::string> boxes;
  const auto boxesShown = [&boxes] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible()) continue;
      boxes.push_back(Str(box->text()));
      box->close();
    }
    return !boxes.empty();
  };
  WindowWithProgram form1(std::move(options));
  form1.show();
  ASSERT_EQ(form1.Program().Selection().ecuType, 143);
  EXPECT_FALSE(kovir::testing::ProcessEventsUntil(boxesShown, 500)) << boxes.front();
  ASSERT_TRUE(Start(form1));
  EXPECT_EQ(Str(form1.SpeedButton2->text()), "Стоп");
  // Five seconds of the session's own time, the window's events running throughout.
  EXPECT_FALSE(session->AdvanceUntil(boxesShown, 5000)) << boxes.front();
  EXPECT_EQ(form1.Program().Engine().State().LinkActive, 1);
}

TEST_F(WarningLimitWindow, ColouringSwitchAndNewLimitsAfterTheParameterPanelOpensAgain) {
  // Type 100's first row is the coolant temperature, b[10] - 40 of its 61 01: 0x37 reads 15.
  std::string block = "61 01";
  for (int k = 2; k < 32; ++k) block += k == 10 ? " 37" : " 00";
  WriteDataFiles(100, 3, "2101");
  SimulatedEcuSession session(home, "21 01 = " + block + "\n");
  DiagnosticsWindowOptions options = Options();
  session.Attach(options);
  WindowWithProgram form1(std::move(options));
  form1.show();
  EXPECT_EQ(Str(form1.N27->text()), "Включить");
  form1.N27->trigger();
  EXPECT_EQ(Str(form1.N27->text()), "Выключить");
  form1.modeMenu_->Key_ReadParametrsClick();
  ASSERT_TRUE(session.StartUntilFirstAnswer(form1));
  ASSERT_TRUE(
      session.AdvanceUntil([&] { return form1.Program().Selection().params[0].value == 15; }));
  form1.Timer4Timer();
  ASSERT_GE(form1.listView_->StringGrid1->rowCount(), 2);
  EXPECT_EQ(form1.listView_->StringGrid1->item(1, 1)->background().style(), Qt::NoBrush);

  WarningLimitsDialog& dialog = *form1.warningLimitsDialog_;
  form1.N28->trigger();
  dialog.ComboBox2->setCurrentIndex(0);
  dialog.CheckBox1->setChecked(true);
  dialog.Edit1->setText("10");
  dialog.Edit2->setText("12");
  dialog.Button1Click();
  form1.Timer4Timer();
  EXPECT_EQ(form1.listView_->StringGrid1->item(1, 1)->background().style(), Qt::NoBrush)
      << "the old limits until the panel opens again";
  form1.modeMenu_->Key_ReadParametrsClick();
  form1.Timer4Timer();
  EXPECT_EQ(form1.listView_->StringGrid1->item(1, 1)->background().color(), QColor(Qt::red));

  form1.N27->trigger();
  EXPECT_EQ(Str(form1.N27->text()), "Включить");
  form1.Timer4Timer();
  EXPECT_EQ(form1.listView_->StringGrid1->item(1, 1)->background().style(), Qt::NoBrush);
  EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
}  // namespace kovir::diagnostics
