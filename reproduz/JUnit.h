// The verdict as the JUnit XML file that CI servers read (the common
// Ant/Jenkins form: testsuites, testsuite, testcase, failure, with name,
// tests, failures, errors and time). Plain C++ with no Windows calls;
// texts in and out are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kova::reproduz {

struct CasoJUnit {
  std::string nome;
  std::optional<std::string> falha;  // its one-line message; none: the case passed
  std::string detalhe;               // the failure's text (calls around it)
};

struct SuiteJUnit {
  std::string nome;            // the recording's or the script's file name
  std::uint64_t milissegundos = 0;  // the run's
  std::vector<CasoJUnit> casos;
};

// The whole file: XML 1.0, UTF-8, every text escaped (a character XML 1.0
// does not allow stands as U+FFFD).
std::string JUnit(const SuiteJUnit& suite);

}  // namespace kova::reproduz
