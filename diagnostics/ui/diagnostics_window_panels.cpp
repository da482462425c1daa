// The widgets of the main window: built once, in code, with layouts so that the window stays
// tidy at any size. The window's handlers live in diagnostics_window.cpp; the panels handle
// their own keys.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/analysis_panel.h"
#include "diagnostics/ui/big_values_panel.h"
#include "diagnostics/ui/charts_panel.h"
#include "diagnostics/ui/diagnostics_window.h"
#include "diagnostics/ui/gauges_panel.h"
#include "diagnostics/ui/measurements_panel.h"
#include "diagnostics/ui/mode_menu_panel.h"
#include "diagnostics/ui/panel_widgets.h"
#include "diagnostics/ui/parameter_list_panel.h"
#include "diagnostics/ui/parameter_selection_panel.h"

namespace kovir::diagnostics {

// Runs before BuildParameterPanel, which looks for the "Диагностика" menu made here. The handlers
// that use modeMenu_ and parameterChoice_ read these pointers through this when an item is
// triggered, so the panels need not exist yet, only before the first trigger.
void DiagnosticsWindow::BuildMenus() {
  auto* settingsMenu = menuBar()->addMenu(Utf8("Настройка"));
  SelectAdapter = settingsMenu->addAction(Utf8("Выбор адаптера"));
  SelectAdapter->setObjectName("SelectAdapter");
  N3 = settingsMenu->addAction(Utf8("Выбор блока"));
  N3->setObjectName("N3");
  connect(N3, &QAction::triggered, this, &DiagnosticsWindow::ToolButton1Click);

  auto* diagnosticsMenu = menuBar()->addMenu(Utf8("Диагностика"));
  N13 = diagnosticsMenu->addAction(Utf8("Старт диагностики"));
  N13->setObjectName("N13");
  N13->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(N13, &QAction::triggered, this, &DiagnosticsWindow::ToolButton3Click);
  // The menu items do what the panels' keys do; the panels come after the menus.
  connect(diagnosticsMenu->addAction(Utf8("Чтение ошибок")), &QAction::triggered, this,
          [this] { modeMenu_->Key_ReadErrorsClick(); });
  connect(diagnosticsMenu->addAction(Utf8("Чтение параметров")), &QAction::triggered, this,
          [this] { modeMenu_->Key_ReadParametrsClick(); });
  connect(diagnosticsMenu->addAction(Utf8("Выход")), &QAction::triggered, this,
          &DiagnosticsWindow::Key_ExitClick);
  diagnosticsMenu->addSeparator();
  // BuildParameterPanel finds this item by its text and puts "График" right after it, so a new
  // caption here has to be matched there.
  QAction* list = diagnosticsMenu->addAction(Utf8("Список"));
  list->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  connect(list, &QAction::triggered, this, [this] { parameterChoice_->Key_SpisokClick(); });
  QAction* all = diagnosticsMenu->addAction(Utf8("Выделить все параметры"));
  all->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(all, &QAction::triggered, this, [this] { parameterChoice_->Key_SelectAllClick(); });
  QAction* none = diagnosticsMenu->addAction(Utf8("Убрать выделение всех параметров"));
  none->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  connect(none, &QAction::triggered, this, [this] { parameterChoice_->Key_UnSelectAllClick(); });
  AddGaugeMenuItems(diagnosticsMenu);

  auto* limitsMenu = menuBar()->addMenu(Utf8("Допуски"));
  N27 = limitsMenu->addAction(Utf8("Включить"));
  N27->setObjectName("N27");
  connect(N27, &QAction::triggered, this, &DiagnosticsWindow::N27Click);
  N28 = limitsMenu->addAction(Utf8("Настройка"));
  N28->setObjectName("N28");
  connect(N28, &QAction::triggered, this, &DiagnosticsWindow::N28Click);
  // Menus stand on the bar in the order they are added, so this call places "Запись параметров"
  // after "Допуски" and before the items below.
  BuildRecordingMenu();

  connect(SelectAdapter, &QAction::triggered, this, &DiagnosticsWindow::SelectAdapterClick);
  // The user ECU packs have never been reachable from the menu: the item stays hidden.
  N4 = menuBar()->addAction(Utf8("Пользовательские блоки"));
  N4->setObjectName("N4");
  N4->setVisible(false);
  connect(N4, &QAction::triggered, this, &DiagnosticsWindow::N4Click);
  N7 = menuBar()->addAction(Utf8("О программе"));
  N7->setObjectName("N7");
  connect(N7, &QAction::triggered, this, &DiagnosticsWindow::N7Click);
}

// The keys here share their slots with menu items: SpeedButton2 does what N13 does, SpeedButton6
// what N3 does, and Key_Exit what "Выход" does. A change in one of those slots changes both ways
// in.
QWidget* DiagnosticsWindow::BuildTopBar(QWidget* parent) {
  topBar_ = NamedPanel("Panel_UpMenu", parent);
  auto* layout = new QHBoxLayout(topBar_);
  layout->setContentsMargins(4, 2, 4, 2);
  SpeedButton2 = NamedButton("SpeedButton2", "", topBar_);
  SpeedButton2->setIconSize(QSize(24, 24));
  SpeedButton2->setToolTip(Utf8("Начать тестирование"));
  SpeedButton6 = NamedButton("SpeedButton6", "Выбор блока", topBar_);
  SpeedButton6->setToolTip(Utf8("Выбор блока"));
  Key_Exit = NamedButton("Key_Exit", "ВЫХОД", topBar_);
  Key_Exit->setToolTip(Utf8("Выход"));
  layout->addWidget(SpeedButton2);
  layout->addWidget(SpeedButton6);
  // The stretch takes the spare width, which keeps Key_Exit at the far end from the other two
  // keys.
  layout->addStretch();
  layout->addWidget(Key_Exit);
  connect(SpeedButton2, &QPushButton::clicked, this, &DiagnosticsWindow::ToolButton3Click);
  connect(SpeedButton6, &QPushButton::clicked, this, &DiagnosticsWindow::ToolButton1Click);
  connect(Key_Exit, &QPushButton::clicked, this, &DiagnosticsWindow::Key_ExitClick);
  return topBar_;
}

QWidget* DiagnosticsWindow::BuildTreePanel(QWidget* parent) {
  ecuTree_ = NamedPanel("Panel2", parent);
  auto* layout = new QVBoxLayout(ecuTree_);
  TreeView1 = new QTreeWidget(ecuTree_);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  // Keeps a double click from opening an editor on the item's text, since here it chooses the
  // item.
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(TreeView1, 1);
  auto* chooser = new QHBoxLayout();
  Label1 = new QLabel(Utf8("Выбор пользовательского блока"), ecuTree_);
  Label1->setObjectName("Label1");
  ComboBox1 = new QComboBox(ecuTree_);
  ComboBox1->setObjectName("ComboBox1");
  SelectEBU = NamedButton("SelectEBU", "OK", ecuTree_);
  chooser->addWidget(Label1);
  chooser->addWidget(ComboBox1, 1);
  chooser->addWidget(SelectEBU);
  layout->addLayout(chooser);
  // Only SelectEBU stays visible in this row, as a layout gives hidden widgets no room. A child
  // hidden explicitly stays hidden when its parent is shown, so these two appear only once code
  // shows them.
  Label1->hide();
  ComboBox1->hide();
  // A double click on an item reports itemClicked for its first click, then itemDoubleClicked, so
  // TreeView1Click has already run when SelectEBUClick is called.
  connect(TreeView1, &QTreeWidget::itemClicked, this, &DiagnosticsWindow::TreeView1Click);
  connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &DiagnosticsWindow::SelectEBUClick);
  connect(SelectEBU, &QPushButton::clicked, this, &DiagnosticsWindow::SelectEBUClick);
  return ecuTree_;
}

// The order inside matters: the views come first because the selection panel is handed pointers to
// five of them, and the menu bar must already be filled for "График" to find its place.
QWidget* DiagnosticsWindow::BuildParameterPanel(QWidget* parent) {
  parameterPanel_ = NamedPanel("Panel3", parent);
  auto* layout = new QHBoxLayout(parameterPanel_);
  layout->setContentsMargins(0, 0, 0, 0);

  // The data views: the list, and the views whose contents come with their own features.
  auto* views = new QWidget(parameterPanel_);
  auto* viewsLayout = new QVBoxLayout(views);
  viewsLayout->setContentsMargins(0, 0, 0, 0);
  // Whether the warning limits colour the values is the program's screen's (N27).
  const auto limitColouring = [this] { return program_.Shown().limitColouring; };
  // The limit switch is passed as a function, not as a bool, so each call reads the program's
  // current state and not the one at construction.
  listView_ = new ParameterListPanel(program_, limitColouring, views);
  viewsLayout->addWidget(listView_, 1);
  chartsView_ =
      new ChartsPanel(program_,
                      {.limitsOn = limitColouring,
                       .parameterNames =
                           [this] {
                             // Names follow the row order of the check list, ticked or not, so
                             // names[i] belongs to row i. parameterChoice_ is created further
                             // down, so this function must not be called while the ChartsPanel is
                             // being constructed.
                             QStringList names;
                             for (int i = 0; i < parameterChoice_->CheckListBox1->count(); ++i)
                               names << parameterChoice_->CheckListBox1->item(i)->text();
                             return names;
                           },
                       .beginHandChoice = [this] { program_.ShowChartLineChoice(); }},
                      views);
  gaugesView_ = new GaugesPanel(program_, limitColouring, views);
  analysisView_ = new AnalysisPanel(program_, views);
  bigValuesView_ = new BigValuesPanel(program_, limitColouring, views);
  measurementsView_ = new MeasurementsPanel(
      program_, [this](const std::string& error) { options_.showMessage(error); }, views);
  // The element type is spelled out because the pointers have different classes and a bare braced
  // list could not be deduced.
  for (QWidget* view : std::initializer_list<QWidget*>{chartsView_, gaugesView_, analysisView_,
                                                       bigValuesView_, measurementsView_}) {
    // The same stretch as listView_: a view shown alone fills the column, and views shown together
    // share its height.
    viewsLayout->addWidget(view, 1);
  }
  // With stretch 1 here and none for the selection panel below, extra window width goes to the
  // views.
  layout->addWidget(views, 1);

  parameterChoice_ = new ParameterSelectionPanel(
      program_,
      {.list = listView_,
       .charts = chartsView_,
       .gauges = gaugesView_,
       .analysis = analysisView_,
       .bigValues = bigValuesView_},
      parameterPanel_);
  layout->addWidget(parameterChoice_);

  // "График" (Ctrl+G) under "Список" in the "Диагностика" menu.
  for (QAction* menuAction : menuBar()->actions()) {
    QMenu* menu = menuAction->menu();
    // Items placed directly on the bar, such as N4 and N7, may have no menu, so the null test must
    // come first.
    if (menu == nullptr || menuAction->text() != Utf8("Диагностика")) continue;
    auto* grafic = new QAction(Utf8("График"), menu);
    grafic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(grafic, &QAction::triggered, this, [this] { parameterChoice_->Key_GraficClick(); });
    // At this point grafic is a child of the menu but not yet one of its items, so this list does
    // not contain it.
    const QList<QAction*> items = menu->actions();
    // If this stays null, insertAction appends, so "График" ends up last when "Список" is missing
    // or is itself the last item.
    QAction* before = nullptr;
    // The bound keeps items[i + 1] in range, also for an empty menu. As BuildMenus fills it,
    // "Список" is item 5 after four actions and a separator, so before becomes item 6, "Выделить
    // все параметры", and "График" goes in between.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
      if (items[i]->text() == Utf8("Список")) before = items[i + 1];
    }
    menu->insertAction(before, grafic);
  }
  return parameterPanel_;
}

// Fills StatusPanels and gives its first four entries names of their own. Both point to the same
// widgets, so text set through StatusPanel3, as ShowRecordingControls does, appears in
// StatusPanels[3].
void DiagnosticsWindow::BuildStatusBar() {
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new StatusBarPanel(i == 2 ? 220 : 110, this);
    // The status bar becomes the panel's parent in place of the window. Widgets added with
    // addWidget can be covered by a temporary message of the status bar, unlike those added with
    // addPermanentWidget.
    statusBar()->addWidget(StatusPanels[i]);
  }
  // These reads need an array of at least four panels, and they come after the loop because it
  // creates the widgets.
  StatusPanel0 = StatusPanels[0];
  StatusPanel1 = StatusPanels[1];
  StatusPanel2 = StatusPanels[2];
  StatusPanel3 = StatusPanels[3];
}

}  // namespace kovir::diagnostics
