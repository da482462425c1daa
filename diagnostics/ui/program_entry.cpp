#include "diagnostics/ui/program_entry.h"

#include <QApplication>

#include "diagnostics/program/diagnostic_program.h"
#include "diagnostics/ui/tform1.h"
#include "platform/qt/qt_translations.h"

namespace kovir::diagnostics {

int ProgramEntry(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
  InstallQtTranslations();
  // The program first: its window shows it and goes before it.
  const TForm1Options options = DefaultTForm1Options();
  const std::unique_ptr<DiagnosticProgram> program = MakeProgram(options);
  TForm1 form1(*program, options);
  form1.show();
  return QApplication::exec();
}

}  // namespace kovir::diagnostics
