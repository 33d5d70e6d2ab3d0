#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

namespace Core {

namespace Search {
// How a batch of hits joins those already shown. Core::SearchResult names
// this type as its AddMode, with InsertSorted and AppendInOrder beside it.
enum AddMode {
    InsertSorted = 0,  // at its place by text; an equal hit is replaced in place
    AppendInOrder = 1  // after the existing hits of its parent, in the given order
};
} // namespace Search

// One hit of a search, handed to the results pane and back to the searcher
// on activation and replace.
class SearchResultItem
{
public:
    SearchResultItem();

    QStringList pathParts;
    QString lineText;
    int searchTermStart = -1;
    int searchTermLength = 0;
    QIcon icon;
    int lineNumber = -1;
    bool useEditorFont = false;
    QVariant userData;
};

namespace Internal {

// The text editor's colours as the results pane passes them down to its trees.
class ResultColors
{
public:
    QColor plainBackground;
    QColor plainForeground;
    QColor matchBackground;
    QColor matchForeground;
};

} // namespace Internal
} // namespace Core

Q_DECLARE_METATYPE(Core::SearchResultItem)
Q_DECLARE_METATYPE(QList<Core::SearchResultItem>)
Q_DECLARE_METATYPE(Core::Search::AddMode)
