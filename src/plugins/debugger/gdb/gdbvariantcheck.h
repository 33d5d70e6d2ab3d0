#pragma once

#include <utils/orbassert.h>

#include <QDebug>

// For the start-up variants' steps: a broken expectation is reported and the
// step goes on.
#define CHECK_STATE(cond) \
    if (Q_LIKELY(cond)) {} else { \
        ORB_ASSERT_STRING(#cond); \
        qDebug() << state(); \
    } do {} while (0)
