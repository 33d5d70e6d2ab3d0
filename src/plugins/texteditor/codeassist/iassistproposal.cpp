/*
 * Out-of-line virtual destructor, so deleting through this interface runs the derived one.
 */
#include "iassistproposal.h"

namespace TextEditor {

IAssistProposal::IAssistProposal() = default;

IAssistProposal::~IAssistProposal() = default;

} // namespace TextEditor
