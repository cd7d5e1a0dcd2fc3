#include "QXSVersion.h"
#include <QtWidgets/QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  app.setApplicationName(QXSApplicationTitle());
  std::printf("%s\n", qPrintable(QXSLongTitle()));
  return 0;
}
