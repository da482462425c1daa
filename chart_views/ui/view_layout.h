#pragma once

// How the windows lay out their chart views: the toolbar buttons, the axis strips
// beside and under a chart, the rows of lists with their boxes, a view's panel, and the options
// a window is opened with.

#include <QString>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "chart_views/parameter_views.h"
#include "platform/program_folder.h"

class QCheckBox;
class QComboBox;
class QFont;
class QGridLayout;
class QLabel;
class QHBoxLayout;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace kovir::chart_views {

class ChartModel;
class ChartView;
class LimitEditor;

// The controls a window of the views has in its frame, under the names the mechanics' manuals
// and screenshots use: the toolbar, the range strip, the splitter, the result pages and the
// progress bar. Each view's controls are its panel's (six_line_panel.h, y_of_x_panel.h,
// extended_panel.h).
struct WindowControls {
  QWidget* Panel8 = nullptr;
  QPushButton* SpeedButton1 = nullptr;
  QPushButton* SpeedButton2 = nullptr;
  QPushButton* SpeedButton3 = nullptr;
  QPushButton* SpeedButton4 = nullptr;
  QPushButton* SpeedButton5 = nullptr;

  QWidget* Panel19 = nullptr;
  LimitEditor* SpinEdit19 = nullptr;
  LimitEditor* SpinEdit20 = nullptr;

  QSplitter* Splitter1 = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QTableWidget* StringGrid2 = nullptr;
  QTableWidget* StringGrid3 = nullptr;
  QTableWidget* StringGrid4 = nullptr;
  QTableWidget* StringGrid5 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

// How a window makes a result grid of `rows` rows.
using GridMaker = std::function<QTableWidget*(const QString& name, int rows, QWidget* parent)>;
// `PageControl1` in `parent` with the pages both windows have, the first shown: `StringGrid1` ..
// `StringGrid5` (500, 500, 50, 5 and 5 rows) under `firstCaption`, "Анализ (от CT до КН)",
// "Запись №", "Обработка (от СТ до КН)" and "Значение".
void AddResultPages(WindowControls& controls, QWidget* parent, int minimumHeight, const char* firstCaption,
                    const GridMaker& grid);
// Puts the pages `StringGrid2` .. `StringGrid5` back as AddResultPages made them, so that a newly
// loaded file shows no result of the one before: their first captions, and their first row
// counts without a value. A grid's first row is its header, in its cells (`headerRows` 1, whose
// texts stay) or in the grid's own header (0). `StringGrid1` is the load's own.
void ClearResultPages(WindowControls& controls, int headerRows);

// The frame of a main window that holds the views: its central column (no margins, no spacing) and the
// green splitter `Splitter1` whose upper part `ViewArea` lays the views out top to bottom.
struct WindowFrame {
  QWidget* central = nullptr;
  QVBoxLayout* column = nullptr;
  QSplitter* splitter = nullptr;
  QWidget* viewArea = nullptr;
};
WindowFrame BuildWindowFrame(QMainWindow* window);
// Puts the view area above the result pages in the splitter (`viewHeight` and 192 high at first,
// the views taking what the window gains) and the splitter into the column.
void PlaceSplitter(const WindowFrame& frame, QWidget* pages, int viewHeight);
// The columns of a grid of names (column 0) and values: value column c (1, 2, ...) as wide as its
// widest text at the grid's font and at least minimumWidths[c − 1]; the name column what is left of
// `room`, at least `smallestName`; a name too long for its column shows whole as the cell's hint.
void FitNameAndValueColumns(QTableWidget* grid, int room, const std::vector<int>& minimumWidths,
                            int smallestName);
// The column rule of a result grid `width` pixels wide: the value column (1) at least 70 pixels and
// as wide as its widest text at the grid's font, the name column (0) the rest of width − 30; a
// name too long for its column shows whole as the cell's hint.
void FitResultColumns(QTableWidget* grid, int width);
// `ProgressBar1`: 0 .. 100, at 0.
QProgressBar* ProgressBar(QWidget* parent);

// Where a main window finds its files, how it asks for one and how it reports errors. The
// programs use the defaults; tests give a folder of their own, answer the dialog with a file name
// and collect the messages instead of showing boxes.
struct WindowOptions {
  std::filesystem::path programFolder;
  // OpenDialog1: the chosen file name, or empty when the user cancelled.
  std::function<std::string(QWidget* parent)> openDialog;
  // The general error report.
  std::function<void(const std::string&)> showMessage;
};
// The options a program's main window opens with: the program's folder, the rest left to
// CompleteWindowOptions.
template <class Options>
Options ProgramWindowOptions() {
  Options options;
  options.programFolder = ProgramFolder();
  return options;
}
// Fills what was left unset: the file dialog with `filter` (in the dialog's own notation) and
// message boxes over `window`.
void CompleteWindowOptions(WindowOptions& options, QWidget* window, const char* filter);

// One button of the toolbar: where it goes, its name, caption and width.
struct ToolbarButtonEntry {
  QPushButton** control;
  const char* name;
  const char* caption;
  int width;
};
// `Panel8`, the toolbar at the top of `parent`'s column: flat buttons 33 high, left to right; all
// but the first ("Открыть") disabled until a file has been loaded.
QWidget* Toolbar(QWidget* parent, std::initializer_list<ToolbarButtonEntry> buttons);

// Runs `rule` each time `widget` has been resized (its new size is in place), as long as the
// widget lives.
void WhenResized(QWidget* widget, std::function<void()> rule);

// A parameter list of the views and the range strip: 24 characters wide at least; long captions
// do not widen the window, the open list shows them whole.
QComboBox* ParameterListBox(const QString& name, QWidget* parent);
// An item of a parameter list of the Y=F(x) views: its caption, and the column it stands for
// (none for an item that stands for no column the data sets hold).
void AddParameter(QComboBox* list, const QString& caption, ParameterColumn column);
// The parameter a list's current item stands for; none without a selection.
ParameterColumn ChosenParameter(const QComboBox* list);
// An item of a series list (the six-line view's lists): its caption, and the series it stands
// for (none for an item that stands for no series).
void AddSeries(QComboBox* list, const QString& caption, ChosenSeriesId series);
// The series a list's current item stands for; none without a selection.
ChosenSeriesId ChosenSeries(const QComboBox* list);
// The panel `name` under a view's chart whose grid lays out the view's lists and boxes.
QGridLayout* ListGrid(QWidget* parent, const char* name);
// A limit or range editor, disabled until a file is loaded.
LimitEditor* DisabledLimitEditor(const QString& name, QWidget* parent);

// `Panel19`, the range strip under the toolbar, added to `parent`'s column; the window lays out
// its captions and editors.
QWidget* RangeStrip(QWidget* parent);
// The bold 16-pixel font of the range strip's captions and boxes.
QFont StripFont(const QWidget* strip);
// A caption of the range strip.
QLabel* StripLabel(QWidget* strip, const char* name, const char* caption);

// An axis strip: upper-limit editor, Auto box, lower-limit editor (side strips top to bottom, kept
// narrow; bottom strips lower-limit editor, Auto box, upper-limit editor left to right), on black.
QWidget* AxisStrip(QWidget* owner, const char* name, QWidget* first, QWidget* autoBox, QWidget* second, bool vertical,
                   int margin);

// One row of a list panel: the list, and its "Правая ось" and "Видимость" boxes (none for a list
// without them).
struct ListRow {
  QComboBox* list = nullptr;
  QCheckBox* rightAxis = nullptr;
  QCheckBox* visible = nullptr;
};
// Lists with their boxes, one row per list; `verticalSpacing` -1 keeps the style's.
QWidget* ListPanel(QWidget* owner, const char* name, std::initializer_list<ListRow> rows, int verticalSpacing = -1);

// The lists of the six-line view drawn in their lines' colours on black (teal for the gray line).
void ColourSixLineLists(std::span<QComboBox* const, 6> lists);

// A chart view of `model`, at least 200 by 120, taking the room it is given.
ChartView* ChartPlace(ChartModel& model, const QString& name, QWidget* parent);
// A view: the chart between its side strips (either may be null), the widgets of `below` under
// it in order; the panel is added to `parent`'s layout, taking the room left.
QWidget* ViewPanel(QWidget* parent, const char* name, ChartView* chart, QWidget* left, QWidget* right,
                   std::initializer_list<QWidget*> below);

}  // namespace kovir::chart_views
