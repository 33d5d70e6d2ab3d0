#pragma once

#include <utils/filesearch.h>

#include <QComboBox>
#include <QFutureWatcher>
#include <QMap>
#include <QPointer>
#include <QStringListModel>

namespace Core {
class IFindSupport;
class SearchResult;
} // namespace Core

namespace TextEditor::Internal {

class BaseFileFindPrivate
{
public:
    QMap<QFutureWatcher<Utils::FileSearchResultList> *, QPointer<Core::SearchResult>> watchers;
    QPointer<Core::IFindSupport> currentFindSupport;
    QStringListModel filterStrings;
    QString filterSetting;
    QPointer<QComboBox> filterCombo;
    bool patternOffered = false;
};

// The files, each read in the codec of its open text document, else in
// the editor manager's default codec.
Utils::FileIterator *openedFilesIterator(const QStringList &fileNames);

} // namespace TextEditor::Internal
