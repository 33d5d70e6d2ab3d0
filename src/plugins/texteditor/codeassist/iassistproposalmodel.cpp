/*
 * Deleting a model through this base reaches the derived destructor.
 */
#include "iassistproposalmodel.h"

namespace TextEditor {

IAssistProposalModel::IAssistProposalModel() = default;

IAssistProposalModel::~IAssistProposalModel() = default;

} // namespace TextEditor
