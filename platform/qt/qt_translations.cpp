#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kovir {

QTranslator* InstallQtTranslations() {
  return InstallQtTranslations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QTranslator* InstallQtTranslations(const QString& folder) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return nullptr;
  // qtbase holds the texts of the widgets' dialogs and buttons; the other catalogues of the
  // suite's modules (serial port errors) are never shown, since the programs tell port
  // failures in their own words.
  auto* translator = new QTranslator(application);
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), folder) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

}  // namespace kovir
