#pragma once
// The drawings from other programs live beside the clone, in
// ../shared/corpus, which CI always has. A clone on its own has none: the
// tests that read them skip with one line saying what they need instead of
// failing on a folder that is not there.

#include <gtest/gtest.h>

#include <string>

namespace zk::test {

// ZK_TEST_CORPUS_DIR from the environment when set (to try a clone without
// the corpus), else the folder beside the clone.
std::string CorpusDir();
bool CorpusPresent();

}  // namespace zk::test

#define ZK_SKIP_WITHOUT_CORPUS()                                                                         \
  do {                                                                                                    \
    if (!::zk::test::CorpusPresent())                                                                     \
      GTEST_SKIP() << "needs the exchange corpus in " << ::zk::test::CorpusDir()                          \
                   << " (the shared folder beside the clone); it is absent here";                         \
  } while (0)
