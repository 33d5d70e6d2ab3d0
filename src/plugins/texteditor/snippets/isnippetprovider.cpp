/*
 * Holds the out-of-line constructor and destructor of the provider base class.
 */
#include "isnippetprovider.h"

namespace TextEditor {

ISnippetProvider::ISnippetProvider(QObject *parent)
    : QObject(parent)
{
}

ISnippetProvider::~ISnippetProvider() = default;

} // namespace TextEditor
