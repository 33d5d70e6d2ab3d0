#pragma once

class QFileInfo;

namespace CppTools {

// The code model's file-size limit in megabytes from ORB_CPP_FILE_SIZE_LIMIT_MB,
// read once per process; 0 means no limit.
int fileSizeLimitInMb();

// True when the file is larger than the limit (decimal megabytes, rounded
// down); a skipped file is logged.
bool skipFileDueToSizeLimit(const QFileInfo &fileInfo, int limitInMB);

// Opens the header or source of the current document in the current split.
void switchHeaderSource();

} // namespace CppTools
