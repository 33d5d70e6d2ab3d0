/*
 * Sets up what concrete processors build their proposals from: a fixed list of directive names and
 * a snippet collector for C++. A subclass calls addSnippetItems() to put snippets next to the
 * items it gathers itself. The items wait in m_completions as raw pointers until a proposal takes
 * them.
 */
#include "cppcompletionassistprocessor.h"

#include <texteditor/codeassist/assistproposalitem.h>

namespace CppTools {

CppCompletionAssistProcessor::CppCompletionAssistProcessor(int snippetItemOrder)
    : m_preprocessorCompletions({
          QLatin1String("define"),
          QLatin1String("error"),
          QLatin1String("include"),
          QLatin1String("line"),
          QLatin1String("pragma"),
          QLatin1String("pragma once"),
          QLatin1String("pragma omp atomic"),
          QLatin1String("pragma omp parallel"),
          QLatin1String("pragma omp for"),
          QLatin1String("pragma omp ordered"),
          QLatin1String("pragma omp parallel for"),
          QLatin1String("pragma omp section"),
          QLatin1String("pragma omp sections"),
          QLatin1String("pragma omp parallel sections"),
          QLatin1String("pragma omp single"),
          QLatin1String("pragma omp master"),
          QLatin1String("pragma omp critical"),
          QLatin1String("pragma omp barrier"),
          QLatin1String("pragma omp flush"),
          QLatin1String("pragma omp threadprivate"),
          QLatin1String("undef"),
          QLatin1String("if"),
          QLatin1String("ifdef"),
          QLatin1String("ifndef"),
          QLatin1String("elif"),
          QLatin1String("else"),
          QLatin1String("endif")})
    , m_snippetCollector(QLatin1String("C++"), QIcon(QLatin1String(":/texteditor/images/snippet.png")),
                         snippetItemOrder)
{
}

// Items not handed over to a proposal are this processor's.
CppCompletionAssistProcessor::~CppCompletionAssistProcessor()
{
    // Deletes the items but compares nothing: one that a model already owns must be off the list
    // by now, or it would be deleted twice.
    qDeleteAll(m_completions);
}

void CppCompletionAssistProcessor::addSnippetItems()
{
    // Appends behind what is listed and clears nothing.
    m_completions.append(m_snippetCollector.collect());
}

} // namespace CppTools
