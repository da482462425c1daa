#include "recording_analyser/ui/tform1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/platform_error.h"
#include "platform/program_folder.h"
#include "platform/qt/message_box.h"

namespace kovir::recording_analyser {

namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The processing methods of the three curves of the extended Y=F(x) view.
const char* const ProcessingMethods[] = {
    "Исходные данные",
    "По средним точкам",
    "По минимальным точкам",
    "По максимальным точкам",
    "Разница |макс|-|мин|",
    "По средним точкам (сглаживание)",
    "Пропорциональное изменение",
    "Прямая через крайние точки",
    "Количество точек",
    "По средним точкам(Апроксимация тип 1)",
    "По минимальным точкам(Апроксимация тип 1)",
    "По максимальным точкам(Апроксимация тип 1)",
    "По средним точкам(Апроксимация тип 2)",
    "По минимальным точкам(Апроксимация тип 2)",
    "По максимальным точкам(Апроксимация тип 2)",
    "По средним точкам(Апроксимация тип 3)",
    "По минимальным точкам(Апроксимация тип 3)",
    "По максимальным точкам(Апроксимация тип 3)",
};

// The curve types of the offset view; the second curve has one more.
const char* const CurveTypes[] = {"Исходные данные", "Variant 1", "Variant 2", "Variant 3",
                                  "Variant 4", "Апроксимация тип 1", "Variant 6", "Variant 7",
                                  "Variant 8", "Variant 9"};
constexpr int CurveTypeCount = 9;

template <class Widget>
Widget* Named(Widget* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

QComboBox* List(const QString& name, QWidget* parent) {
  auto* list = Named(new QComboBox(parent), name);
  list->setMinimumContentsLength(24);
  return list;
}

QSpinBox* SpinEditBox(const QString& name, QWidget* parent) {
  auto* spin = Named(new QSpinBox(parent), name);
  spin->setRange(-2147483647, 2147483647);
  spin->setValue(0);
  spin->setEnabled(false);
  return spin;
}

QCheckBox* Box(const QString& name, const QString& caption, bool checked, QWidget* parent) {
  auto* box = Named(new QCheckBox(caption, parent), name);
  box->setChecked(checked);
  box->setEnabled(false);
  return box;
}

QWidget* BlackStrip(const QString& name, QWidget* parent) {
  auto* strip = Named(new QWidget(parent), name);
  strip->setAutoFillBackground(true);
  QPalette palette = strip->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  strip->setPalette(palette);
  return strip;
}

QFrame* ChartPlace(const QString& name, QWidget* parent) {
  auto* chart = Named(new QFrame(parent), name);
  chart->setFrameShape(QFrame::StyledPanel);
  chart->setMinimumSize(200, 120);
  chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return chart;
}

QTableWidget* Grid(const QString& name, int rows, QWidget* parent) {
  auto* grid = Named(new QTableWidget(rows, 2, parent), name);
  grid->horizontalHeader()->setVisible(false);
  grid->verticalHeader()->setVisible(false);
  QFont font = grid->font();
  font.setBold(true);
  font.setPixelSize(16);
  grid->setFont(font);
  return grid;
}

void SelectItem(QComboBox* list, int index) {
  const QSignalBlocker blocker(list);  // selecting here runs no change handling
  list->setCurrentIndex(index);
}

}  // namespace

TForm1Options DefaultTForm1Options() {
  TForm1Options options;
  options.programFolder = ProgramFolder();
  return options;
}

TForm1::TForm1(TForm1Options options, QWidget* parent) : QMainWindow(parent), options_(std::move(options)) {
  if (!options_.openDialog) {
    options_.openDialog = [](QWidget* dialogParent) {
      return QFileDialog::getOpenFileName(dialogParent, QString(), QString(), QString::fromUtf8(OpenDialog1Filter))
          .toStdString();
    };
  }
  if (!options_.showMessage) {
    options_.showMessage = [this](const std::string& text) { ShowMessage(this, text); };
  }
  setObjectName("Form1");
  setWindowTitle(QStringLiteral("Анализатор данных полученых от PLN-mini/PLN-VARAVIR/KOVIR-RAZORADODOD (версия 1.8)"));
  resize(1116, 769);
  BuildWindow();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setCentralWidget(central);

  BuildToolbar(central);
  BuildRangeStrip(central);
  BuildViews(central);
  BuildPages(central);

  auto* panel21 = Named(new QWidget(central), "Panel21");
  auto* bottom = new QHBoxLayout(panel21);
  bottom->setContentsMargins(2, 2, 2, 2);
  ProgressBar1 = Named(new QProgressBar(panel21), "ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setMaximumWidth(300);
  StatusBar1 = Named(new QStatusBar(panel21), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  bottom->addWidget(ProgressBar1);
  bottom->addWidget(StatusBar1, 1);
  layout->addWidget(panel21);

  Timer1 = Named(new QTimer(this), "Timer1");
  Timer1->setInterval(100);
  Timer1->setSingleShot(true);

  comparisonLists_ = {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, CB4_1, CB4_2, CB4_3};
  data1Lists_ = {ComboBox7, ComboBox8, ComboBox9, ComboBox10, ComboBox11, ComboBox15, CB_Lim_1};
  // Nothing that starts a load or reads the data sets can start while a load runs.
  loadBlockedControls_ = {SpeedButton1, SpeedButton6, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7,
                          Panel19, Panel1, Panel9, Panel14, Panel4_A, PageControl1};
}

void TForm1::BuildToolbar(QWidget* parent) {
  Panel8 = Named(new QWidget(parent), "Panel8");
  auto* row = new QHBoxLayout(Panel8);
  row->setContentsMargins(8, 4, 8, 4);
  const auto button = [&](QPushButton*& control, const char* name, const char* caption, int width) {
    control = Named(new QPushButton(QString::fromUtf8(caption), Panel8), name);
    control->setFlat(true);
    control->setFixedSize(width, 33);
    row->addWidget(control);
  };
  button(SpeedButton1, "SpeedButton1", "Открыть ДАТА1", 137);
  button(SpeedButton6, "SpeedButton6", "Открыть ДАТА2", 137);
  button(SpeedButton3, "SpeedButton3", "6-ть графиков", 137);
  button(SpeedButton4, "SpeedButton4", "Y=F(x)", 113);
  button(SpeedButton5, "SpeedButton5", "расширеный Y=F(x)", 153);
  button(SpeedButton7, "SpeedButton7", "Со смещением", 153);
  button(SpeedButton2, "SpeedButton2", "Анализ", 113);
  button(SpeedButton8, "SpeedButton8", "Настройка", 113);
  row->addStretch(1);
  for (QPushButton* view : {SpeedButton6, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton7, SpeedButton2,
                            SpeedButton8}) {
    view->setEnabled(false);
  }
  SpeedButton2->setVisible(false);
  SpeedButton8->setVisible(false);
  connect(SpeedButton1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(SpeedButton6, &QPushButton::clicked, this, &TForm1::SpeedButton6Click);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(Panel8);
}

void TForm1::BuildRangeStrip(QWidget* parent) {
  Panel19 = Named(new QWidget(parent), "Panel19");
  auto* grid = new QGridLayout(Panel19);
  grid->setContentsMargins(16, 2, 16, 2);
  QFont bold = Panel19->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  const auto label = [&](const char* name, const char* caption) {
    auto* text = Named(new QLabel(QString::fromUtf8(caption), Panel19), name);
    text->setFont(bold);
    return text;
  };
  SpinEdit19 = SpinEditBox("SpinEdit19", Panel19);
  SpinEdit20 = SpinEditBox("SpinEdit20", Panel19);
  SpinEdit21 = SpinEditBox("SpinEdit21", Panel19);
  SpinEdit22 = SpinEditBox("SpinEdit22", Panel19);
  for (QSpinBox* range : {SpinEdit19, SpinEdit20, SpinEdit21, SpinEdit22}) {
    range->setRange(0, static_cast<int>(DataTableRows) - 1);
  }
  grid->addWidget(label("Label1", "Обрабатывать диапазон записей(1) от"), 0, 0);
  grid->addWidget(SpinEdit19, 0, 1);
  grid->addWidget(label("Label2", "до"), 0, 2);
  grid->addWidget(SpinEdit20, 0, 3);
  grid->addWidget(label("Label3", "Обрабатывать диапазон записей(2) от"), 0, 4);
  grid->addWidget(SpinEdit21, 0, 5);
  grid->addWidget(label("Label4", "до"), 0, 6);
  grid->addWidget(SpinEdit22, 0, 7);

  ChB_Limit_1 = Named(new QCheckBox(QStringLiteral("Ограничить по переменной"), Panel19), "ChB_Limit_1");
  ChB_Limit_1->setFont(bold);
  CB_Lim_1 = List("CB_Lim_1", Panel19);
  SpinEditLimMin_1 = SpinEditBox("SpinEditLimMin_1", Panel19);
  SpinEditLimMax_1 = SpinEditBox("SpinEditLimMax_1", Panel19);
  No_Grafics = Named(new QCheckBox(QStringLiteral("Не рисовать графики"), Panel19), "No_Grafics");
  grid->addWidget(ChB_Limit_1, 1, 0);
  grid->addWidget(CB_Lim_1, 1, 1, 1, 3);
  grid->addWidget(label("Label6", "от"), 1, 4);
  grid->addWidget(SpinEditLimMin_1, 1, 5);
  grid->addWidget(label("Label5", "до"), 1, 6);
  grid->addWidget(SpinEditLimMax_1, 1, 7);
  grid->addWidget(No_Grafics, 1, 8);
  grid->setColumnStretch(9, 1);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(Panel19);
}

void TForm1::BuildViews(QWidget* parent) {
  for (int k = 1; k <= 18; ++k) SpinEdit.push_back(SpinEditBox(QStringLiteral("SpinEdit%1").arg(k), parent));
  for (int k = 1; k <= 9; ++k) CheckBox.push_back(Box(QStringLiteral("CheckBox%1").arg(k), "Auto", true, parent));
  for (int k = 1; k <= 12; ++k) {
    CB_V.push_back(Box(QStringLiteral("CB%1_V").arg(k), QStringLiteral("Видимость"), true, parent));
    CB_A.push_back(Box(QStringLiteral("CB%1_A").arg(k), QStringLiteral("Правая ось"), false, parent));
  }
  // An axis strip: upper-limit editor, Auto box, lower-limit editor (side strips top to bottom,
  // bottom strips left to right).
  const auto axisStrip = [&](QWidget* owner, const char* name, int first, int autoBox, int second, bool vertical) {
    QWidget* strip = BlackStrip(name, owner);
    QBoxLayout* box = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(strip)) : new QHBoxLayout(strip);
    box->addWidget(SpinEdit[first - 1]);
    box->addWidget(CheckBox[autoBox - 1]);
    box->addStretch(1);
    box->addWidget(SpinEdit[second - 1]);
    if (vertical) strip->setFixedWidth(72);
    return strip;
  };
  // A view: the chart between its side strips, its lists and its bottom axis strip below.
  const auto view = [&](const char* name, QFrame*& chart, const char* chartName, QWidget* left, QWidget* right,
                        QWidget* lists, QWidget* bottom) {
    QWidget* panel = Named(new QWidget(parent), name);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* middle = new QHBoxLayout;
    chart = ChartPlace(chartName, panel);
    const auto adopt = [panel](QWidget* strip) {
      if (strip != nullptr) strip->setParent(panel);
      return strip != nullptr;
    };
    if (adopt(left)) middle->addWidget(left);
    middle->addWidget(chart, 1);
    if (adopt(right)) middle->addWidget(right);
    column->addLayout(middle, 1);
    if (adopt(bottom)) column->addWidget(bottom);
    if (adopt(lists)) column->addWidget(lists);
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(panel, 1);
    return panel;
  };
  // Lists with their boxes, one row per list.
  const auto listPanel = [&](const char* name, std::vector<std::pair<QComboBox*, int>> rows) {
    QWidget* panel = Named(new QWidget(parent), name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    int line = 0;
    for (const auto& [list, boxes] : rows) {
      list->setParent(panel);
      grid->addWidget(list, line, 0);
      if (boxes > 0) {
        CB_A[boxes - 1]->setParent(panel);
        CB_V[boxes - 1]->setParent(panel);
        grid->addWidget(CB_A[boxes - 1], line, 1);
        grid->addWidget(CB_V[boxes - 1], line, 2);
      }
      ++line;
    }
    grid->setColumnStretch(3, 1);
    return panel;
  };
  const auto list = [&](QComboBox*& control, const char* name) { control = List(name, parent); };
  list(ComboBox1, "ComboBox1");
  list(ComboBox2, "ComboBox2");
  list(ComboBox3, "ComboBox3");
  list(ComboBox4, "ComboBox4");
  list(ComboBox5, "ComboBox5");
  list(ComboBox6, "ComboBox6");
  list(ComboBox7, "ComboBox7");
  list(ComboBox8, "ComboBox8");
  list(ComboBox9, "ComboBox9");
  list(ComboBox10, "ComboBox10");
  list(ComboBox11, "ComboBox11");
  list(ComboBox15, "ComboBox15");
  list(ComboBox16, "ComboBox16");
  list(ComboBox17, "ComboBox17");
  list(ComboBox18, "ComboBox18");
  list(CB4_1, "CB4_1");
  list(CB4_2, "CB4_2");
  list(CB4_3, "CB4_3");
  list(CB4_1_1, "CB4_1_1");
  list(CB4_2_1, "CB4_2_1");
  list(CB4_3_1, "CB4_3_1");
  for (QComboBox* sixLines : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6}) {
    sixLines->setEnabled(false);
  }

  // Six-line view: the lists in two halves under the chart.
  QWidget* panel3 = Named(new QWidget(parent), "Panel3");
  auto* panel3Layout = new QVBoxLayout(panel3);
  panel3Layout->setContentsMargins(0, 0, 0, 0);
  panel3Layout->addWidget(axisStrip(panel3, "Panel6", 5, 3, 6, false));
  auto* halves = new QHBoxLayout;
  halves->addWidget(listPanel("Panel4", {{ComboBox1, 1}, {ComboBox2, 2}, {ComboBox3, 3}}));
  halves->addWidget(listPanel("Panel5", {{ComboBox4, 4}, {ComboBox5, 5}, {ComboBox6, 6}}));
  panel3Layout->addLayout(halves);
  Panel1 = view("Panel1", Chart1, "Chart1", axisStrip(parent, "Panel7", 1, 1, 2, true),
                axisStrip(parent, "Panel2", 3, 2, 4, true), panel3, nullptr);

  Panel9 = view("Panel9", Chart2, "Chart2", axisStrip(parent, "Panel10", 7, 4, 8, true),
                axisStrip(parent, "Panel13", 11, 6, 12, true),
                listPanel("Panel11", {{ComboBox7, 7}, {ComboBox8, 0}, {ComboBox9, 8}, {ComboBox10, 9}}),
                axisStrip(parent, "Panel12", 9, 5, 10, false));

  Panel14 = view("Panel14", Chart3, "Chart3", axisStrip(parent, "Panel18", 17, 7, 18, true),
                 axisStrip(parent, "Panel15", 13, 8, 14, true),
                 listPanel("Panel17", {{ComboBox11, 10}, {ComboBox15, 0}, {ComboBox16, 11}, {ComboBox17, 12},
                                       {ComboBox18, 0}}),
                 axisStrip(parent, "Panel16", 15, 9, 16, false));

  QWidget* panel4S = Named(new QWidget(parent), "Panel4_S");
  auto* offsetLists = new QGridLayout(panel4S);
  const std::pair<QComboBox*, QComboBox*> offsetRows[] = {{CB4_1, CB4_1_1}, {CB4_2, CB4_2_1}, {CB4_3, CB4_3_1}};
  int line = 0;
  for (const auto& [parameter, type] : offsetRows) {
    ++line;
    parameter->setParent(panel4S);
    type->setParent(panel4S);
    offsetLists->addWidget(parameter, line, 0);
    offsetLists->addWidget(Named(new QLabel(QStringLiteral("Тип:"), panel4S), QStringLiteral("Label4_%1_3").arg(line)),
                           line, 1);
    offsetLists->addWidget(type, line, 2);
  }
  offsetLists->setColumnStretch(3, 1);
  Panel4_A = view("Panel4_A", Chart4, "Chart4", nullptr, nullptr, panel4S, nullptr);

  Panel9->setVisible(false);
  Panel14->setVisible(false);
  Panel4_A->setVisible(false);
}

void TForm1::BuildPages(QWidget* parent) {
  PageControl1 = Named(new QTabWidget(parent), "PageControl1");
  PageControl1->setFixedHeight(192);
  StringGrid1 = Grid("StringGrid1", 500, PageControl1);
  StringGrid2 = Grid("StringGrid2", 500, PageControl1);
  StringGrid3 = Grid("StringGrid3", 50, PageControl1);
  StringGrid4 = Grid("StringGrid4", 5, PageControl1);
  StringGrid5 = Grid("StringGrid5", 5, PageControl1);
  StringGrid6 = Grid("StringGrid6", 5, PageControl1);
  Memo1 = Named(new QPlainTextEdit(PageControl1), "Memo1");
  Memo1->setReadOnly(true);
  Memo2 = Named(new QPlainTextEdit(PageControl1), "Memo2");
  QFont memoFont = Memo2->font();
  memoFont.setBold(true);
  memoFont.setPixelSize(16);
  Memo2->setFont(memoFont);
  PageControl1->addTab(StringGrid1, QStringLiteral("Анализ всех данных"));
  PageControl1->addTab(StringGrid2, QStringLiteral("Анализ (от CT до КН)"));
  PageControl1->addTab(StringGrid3, QStringLiteral("Запись №"));
  PageControl1->addTab(StringGrid4, QStringLiteral("Обработка (от СТ до КН)"));
  PageControl1->addTab(StringGrid5, QStringLiteral("Значение"));
  PageControl1->addTab(StringGrid6, QStringLiteral("Анализ"));
  PageControl1->addTab(Memo1, QStringLiteral("Окно действий"));
  PageControl1->addTab(Memo2, QStringLiteral("Отчет"));
  PageControl1->setCurrentIndex(0);
  static_cast<QVBoxLayout*>(parent->layout())->addWidget(PageControl1);
}

void TForm1::FormCreate() {
  setWindowState(windowState() | Qt::WindowMaximized);

  DerivedParameterSet derived = ReadDerivedParameters(options_.programFolder / "modul.set");
  loader_ = DataSetLoader(std::move(derived.table));
  if (derived.warning) AppendMemo1(*derived.warning);

  for (QComboBox* list : {ComboBox1, ComboBox2, ComboBox3, ComboBox4, ComboBox5, ComboBox6, ComboBox7, ComboBox8,
                          ComboBox9, ComboBox10}) {
    list->clear();
  }
  for (QComboBox* methods : {ComboBox16, ComboBox17, ComboBox18}) {
    for (const char* method : ProcessingMethods) methods->addItem(QString::fromUtf8(method));
    SelectItem(methods, 0);
  }
  for (QComboBox* types : {CB4_1_1, CB4_2_1, CB4_3_1}) {
    const int count = types == CB4_2_1 ? CurveTypeCount + 1 : CurveTypeCount;
    for (int i = 0; i < count; ++i) types->addItem(QString::fromUtf8(CurveTypes[i]));
    SelectItem(types, 0);
  }
  // A modul.set that could not be read is reported; the program goes on without derived
  // parameters.
  if (derived.fileError) options_.showMessage(*derived.fileError);
}

void TForm1::ShowStatus(const std::string& text) { StatusBar1->showMessage(Text(text)); }

void TForm1::AppendMemo1(const std::string& line) { Memo1->appendPlainText(Text(line)); }

bool TForm1::RunLoad(const std::string& dataSet, const std::string& file,
                     const std::function<LoadResult(const LoadProgressCallback&)>& load, LoadResult& result) {
  std::vector<bool> wasEnabled;
  for (QWidget* control : loadBlockedControls_) {
    wasEnabled.push_back(control->isEnabled());
    control->setEnabled(false);
  }
  const LoadProgressCallback progress = [this](const LoadProgress& step) {
    ProgressBar1->setValue(step.Percent());
    // The window stays responsive while long recordings are read; the controls that could start
    // another load or a view are disabled meanwhile, and the core refuses a second load anyway.
    QCoreApplication::processEvents();
  };
  bool loaded = false;
  try {
    result = load(progress);
    loaded = result.status == LoadStatus::Loaded;
  } catch (const PlatformError& error) {
    // The status line must not go on saying the file is being read: it tells that the load
    // failed and why (the message's first line); the message names the file as well.
    const std::string message = error.what();
    ShowStatus("Открытие файла " + dataSet + "(Ошибка: " + message.substr(0, message.find('\n')) +
               "): " + file);
    options_.showMessage(message);
  }
  for (std::size_t i = 0; i < loadBlockedControls_.size(); ++i) loadBlockedControls_[i]->setEnabled(wasEnabled[i]);
  return loaded;
}

void TForm1::ShowData1Lists() {
  const int data1Items = loader_.Data1ItemCount();
  for (QComboBox* list : comparisonLists_) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& item : loader_.ComparisonListItems()) list->addItem(Text(item));
    list->setCurrentIndex(SelectionAfterData1Load(data1Items));
  }
  for (QComboBox* list : data1Lists_) {
    const QSignalBlocker blocker(list);
    list->clear();
    for (const std::string& item : loader_.Data1ListItems()) list->addItem(Text(item));
    list->setCurrentIndex(SelectionAfterData1Load(list->count()));
  }
}

void TForm1::ShowData2Items() {
  const int data1Items = loader_.Data1ItemCount();
  const std::vector<std::string>& items = loader_.ComparisonListItems();
  for (QComboBox* list : comparisonLists_) {
    const QSignalBlocker blocker(list);
    const int selected = list->currentIndex();
    while (list->count() > data1Items) list->removeItem(list->count() - 1);
    for (std::size_t i = static_cast<std::size_t>(data1Items); i < items.size(); ++i) list->addItem(Text(items[i]));
    list->setCurrentIndex(SelectionAfterData2Load(selected, data1Items, list->count()));
  }
}

void TForm1::Button1Click() {
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  if (file.empty()) return;
  AppendMemo1("Открытие файла ДАТА1: " + file);
  ShowStatus("Открытие файла ДАТА1(Чтение данных): " + file);
  LoadResult result;
  if (!RunLoad("ДАТА1", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData1(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  ShowData1Lists();

  ShowStatus("Открытие файла ДАТА1(Рисование графиков): " + file);
  for (QPushButton* button : {SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7}) {
    button->setEnabled(true);
  }
  for (QWidget* control : std::initializer_list<QWidget*>{SpinEditLimMin_1, SpinEditLimMax_1, ComboBox1, ComboBox2,
                                                          ComboBox3, ComboBox4, ComboBox5, ComboBox6, SpinEdit19,
                                                          SpinEdit20}) {
    control->setEnabled(true);
  }
  for (QCheckBox* box : CB_V) box->setEnabled(true);
  for (QCheckBox* box : CB_A) box->setEnabled(true);
  for (QSpinBox* spin : SpinEdit) spin->setEnabled(true);
  for (QCheckBox* box : CheckBox) box->setEnabled(true);
  SpinEdit19->setValue(0);
  SpinEdit20->setValue(result.lastRow);

  ShowStatus("Открытие файла ДАТА1(Анализ данных): " + file);
  ShowStatus("Открытие файла ДАТА1(Завершено): " + file);
  if (Memo2->document()->blockCount() > 1) PageControl1->setCurrentIndex(7);
}

void TForm1::SpeedButton6Click() {
  if (loader_.Loading()) return;
  const std::string file = options_.openDialog(this);
  if (file.empty()) return;
  AppendMemo1("Окрытие файла ДАТА2: " + file);
  ShowStatus("Открытие файла ДАТА2(Чтение данных): " + file);
  LoadResult result;
  if (!RunLoad("ДАТА2", file, [&](const LoadProgressCallback& progress) { return loader_.LoadData2(file, progress); },
               result)) {
    return;
  }
  for (const std::string& note : result.notes) AppendMemo1(note);
  ShowData2Items();

  SpinEdit21->setEnabled(true);
  SpinEdit22->setEnabled(true);
  SpinEdit21->setValue(0);
  SpinEdit22->setValue(result.lastRow);

  ShowStatus("Открытие файла ДАТА2(Анализ данных): " + file);
  ShowStatus("Открытие файла ДАТА2(Завершено): " + file);
  if (!Memo2->toPlainText().isEmpty()) PageControl1->setCurrentIndex(7);
}

}  // namespace kovir::recording_analyser
