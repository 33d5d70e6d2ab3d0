/*
 * Deletion through either model interface ends in the derived destructor.
 */
#include "ifunctionhintproposalmodel.h"

namespace TextEditor {

IFunctionHintProposalModel::IFunctionHintProposalModel() = default;

IFunctionHintProposalModel::~IFunctionHintProposalModel() = default;

} // namespace TextEditor
