/*
 * Resolves the corpus folder, letting a non-empty ZK_TEST_CORPUS_DIR override ZK_CORPUS_DIR, and
 * reports the corpus present only when both its dxf and iges subfolders exist.
 */
#include "corpus.h"

#include <cstdlib>
#include <filesystem>

namespace zk::test {

std::string CorpusDir() {
  const char* over = std::getenv("ZK_TEST_CORPUS_DIR");
  return over && *over ? std::string(over) : std::string(ZK_CORPUS_DIR);
}

bool CorpusPresent() {
  // With the error_code overload, a missing or unreadable folder gives false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(CorpusDir()) / "dxf", ec) &&
         std::filesystem::is_directory(std::filesystem::path(CorpusDir()) / "iges", ec);
}

}  // namespace zk::test
