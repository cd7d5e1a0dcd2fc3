#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

// The schema DDL files, name and text, in creation order.
QList<QPair<QString, QByteArray>> SchemaFiles();
