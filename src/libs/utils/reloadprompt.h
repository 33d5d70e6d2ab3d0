#pragma once

#include "utils_global.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QString;
class QWidget;
QT_END_NAMESPACE

namespace Utils {

class FileName;

// The callers compare these values; they are fixed.
enum ReloadAnswer { ReloadThis, ReloadEvery, KeepThis, KeepEvery, CloseThis };

// Asks what to do with a document whose file changed on disk.
ORBELIN_UTILS_EXPORT ReloadAnswer reloadPrompt(const FileName &fileName, bool modified,
                                               QWidget *parent);

enum RemovedFileAnswer { RemovedClose, RemovedCloseAll, RemovedSaveAs, RemovedSaveAgain };

// Asks what to do with a document whose file disappeared.
ORBELIN_UTILS_EXPORT RemovedFileAnswer fileDeletedPrompt(const QString &fileName,
                                                         bool removedOutside, QWidget *parent);

} // namespace Utils
