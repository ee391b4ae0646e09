#pragma once

#include <QByteArray>
#include <QList>

// A PDF file of `objects`, numbered from 1 in the order given (object 1 the catalog), with its cross-reference table
// and a trailer that holds `/Size`, `/Root 1 0 R` and `trailerEntries` (such as " /Info 5 0 R").
QByteArray pdfFile(const QList<QByteArray>& objects, const QByteArray& trailerEntries = {});
