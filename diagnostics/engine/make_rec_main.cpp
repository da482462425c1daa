// kovir_make_rec TABLE FILE.rec: makes the parameter file of a user-defined ECU from its text
// table (param_record_table.h). Says what it wrote, or every fault of the table, in Russian.
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "diagnostics/engine/param_record_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Использование: kovir_make_rec ТАБЛИЦА ФАЙЛ.rec\n"
                 "Делает файл параметров пользовательского блока (USER_ECU/<n>.rec) из текстовой "
                 "таблицы:\nодин параметр в строке, семь полей, каждое закрыто \";\":\n"
                 "название;вид показа;краткий код;единица;нижний предел;верхний предел;запрос;\n";
    return 2;
  }
  try {
    // Faults name the table by its full path, as the program names the unit's other files.
    std::error_code unknown;
    const std::filesystem::path table = std::filesystem::absolute(argv[1], unknown);
    const std::filesystem::path target = std::filesystem::absolute(argv[2], unknown);
    const kovir::ParamFileMade made = kovir::MakeParamFileFromTable(
        table.empty() ? std::filesystem::path(argv[1]) : table,
        target.empty() ? std::filesystem::path(argv[2]) : target);
    for (const std::string& error : made.errors) std::cerr << error << "\n";
    if (!made.errors.empty()) {
      std::cerr << "Файл " << argv[2] << " не записан\n";
      return 1;
    }
    std::cout << "Записан файл " << argv[2] << ": параметров " << made.records << "\n";
    return 0;
  } catch (const std::exception& error) {
    // Only a failure of the system itself (no memory) comes here; the file is left as it was.
    std::cerr << error.what() << "\nФайл " << argv[2] << " не записан\n";
    return 1;
  }
}
