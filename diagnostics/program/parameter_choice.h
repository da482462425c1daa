#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/engine/ecu_selection.h"
#include "diagnostics/views/parameter_list.h"
#include "diagnostics/views/warning_limits.h"

namespace kovir {

class ReadingState;

// The parameter choice: the ticks of the selected type and their file (ini/paramon.ini), the
// warning limits (ini/d<type>.ini), and the list grid that shows the ticked rows. A row's value
// shows only once an answer of the session in progress has written it.
class ParameterChoice {
 public:
  ParameterChoice(SelectedEcu& selected, const ReadingState& reading,
                  std::filesystem::path programFolder, char decimalSeparator,
                  std::function<void(const std::string&)> showError);

  // "ПАРАМЕТРЫ": the stored ticks and the warning limits of the type; false when paramon.ini
  // cannot be written (told once).
  bool Restore();
  // The ticks changed: taken (and with `store`, stored).
  void TakeTicks(const std::vector<bool>& ticks, bool store);
  void TickAll(std::int32_t count, bool ticked);

  const ListGrid& List() const { return listGrid_; }
  // Whether the parameter rows hold values read from the ECU: not before the first answer of
  // the last session started (nor before any session), when they hold the zeros of the start or
  // of the data files.
  bool ValuesRead() const;
  void ResetList();    // every ticked row waits for its first value
  void RebuildList();  // the ticked rows as they are
  void ClearList();    // no row
  void RefreshList();  // new values into the rows

  // "Допуски" > "Настройка": the parameter names of any catalogue type (nothing, and the reason
  // in `error`, when its parameter file cannot be read), a parameter's limits as its limit file
  // holds them, and "Сохранить": the limits written to the file only; the selected type's
  // limits in force are read again at the next ECU choice or "ПРОСМОТР ПАРАМЕТРОВ" and colour the
  // list as they were until then. Returns why they could not be written.
  std::optional<std::vector<std::string>> LimitParameters(std::int32_t ecuType,
                                                          std::string& error) const;
  ShownLimits LimitsOf(std::int32_t ecuType, int parameter) const;
  std::optional<std::string> SaveLimits(std::int32_t ecuType, int parameter, bool active,
                                        const std::string& minimum, const std::string& maximum);

 private:
  void ShowOnlyReadValues();

  SelectedEcu& selected_;
  const ReadingState& reading_;
  std::filesystem::path folder_;
  char decimalSeparator_;
  std::function<void(const std::string&)> showError_;
  ListGrid listGrid_;
};

}  // namespace kovir
