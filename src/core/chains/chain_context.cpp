/*
 * Builds chain-file and last-chain backup paths from the configured temporary directory for the
 * shared collaborators.
 */
#include "chains/chain_context.h"

#include "chains/chain_files.h"
#include "chains/chain_settings.h"

namespace zk {

std::string ChainContext::chainFile(int number) const { return ChainFileName(settings.tempDirectory, number); }
std::string ChainContext::backupFile() const { return settings.tempDirectory + kLastChainBackupName; }

}  // namespace zk
