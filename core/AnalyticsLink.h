#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hr {

// Analytics as the application core and the subsystems before the services reach it. The
// analytics component derives from this and makes itself the live instance
// (LiveInstance<AnalyticsLink>); while there is none an event goes nowhere.
class AnalyticsLink {
 public:
  // A parameter's value: none, a text, a whole number or a decimal number.
  using Value = std::variant<std::monostate, std::string, long long, double>;
  struct Parameter {
    Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    Parameter(std::string n, int v) : name(std::move(n)), value(static_cast<long long>(v)) {}
    Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
    Parameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}
    Parameter(std::string n, Value v) : name(std::move(n)), value(std::move(v)) {}
    std::string name;
    Value value;
  };
  // In the order they were added.
  using Parameters = std::vector<Parameter>;

  virtual ~AnalyticsLink() = default;
  virtual void LogEventAssync(std::string_view eventName, const Parameters& parameters) = 0;

  // Records through the live analytics component, when there is one.
  static void LogEvent(std::string_view eventName, const Parameters& parameters = {});
  // The value as the breadcrumb writes it.
  static std::string ValueText(const Value& value);
};

}  // namespace hr
