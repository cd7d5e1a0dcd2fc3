/*
 * Builds .xlsx workbooks with libxlsxwriter, exports a grid's data set into one, and passes calls
 * on to a spreadsheet library loaded at run time. TTrExcel goes through NovaPlanilha, SetCelula,
 * AjustaColuna and Fecha in that order, and a book that never reaches Fecha is deleted by the
 * destructor. ExportaGridExcel drives that sequence and then hands the finished file to a
 * replaceable opener. The opener, the library and the replacement calls are function-local
 * statics, so they are shared by the whole process and created on first use.
 */
#include "trexcel.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/Paths.h"
#include <QtCore/QDateTime>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLibrary>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <xlsxwriter.h>
#include <algorithm>

namespace {

// Returns a reference so that SetAbrePlanilha can assign through it. The default turns a false
// from openUrl into an Exception, which ExportaGridExcel needs in order to tell the user where the
// file is.
TAbrePlanilha& Opener()
{
  static TAbrePlanilha opener = [](const QString& FileName) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)))
      throw Exception(
          QStringLiteral("Não foi possível abrir a planilha \"%1\".").arg(QDir::toNativeSeparators(FileName)));
  };
  return opener;
}

// lxw_datetime keeps seconds as a double, so the milliseconds go into the fraction: 7 s and 250 ms
// become 7.25.
lxw_datetime ToLxw(const QDateTime& D)
{
  lxw_datetime r;
  r.year = D.date().year();
  r.month = D.date().month();
  r.day = D.date().day();
  r.hour = D.time().hour();
  r.min = D.time().minute();
  r.sec = D.time().second() + D.time().msec() / 1000.0;
  return r;
}

}  // namespace

// Value must be callable, since the export calls it without testing it. The returned function lets
// a caller put the previous opener back.
TAbrePlanilha SetAbrePlanilha(TAbrePlanilha Value)
{
  TAbrePlanilha old = Opener();
  Opener() = std::move(Value);
  return old;
}

// ---------------------------------------------------------------------------
// TTrExcel

TTrExcel::TTrExcel() = default;

TTrExcel::~TTrExcel()
{
  // FBook is set only between NovaPlanilha and Fecha, so a finished workbook is never removed
  // here.
  if (FBook) {
    // never finished: drop what was started
    workbook_close(FBook);
    // workbook_close writes the file while freeing the book, so the removal has to come after it.
    QFile::remove(FileName);
  }
}

// Turns a libxlsxwriter error code into an Exception whose text is What, a colon and the library's
// own description.
void TTrExcel::Check(int Error, const QString& What)
{
  if (Error != LXW_NO_ERROR)
    throw Exception(QStringLiteral("%1: %2").arg(What, QString::fromUtf8(lxw_strerror(lxw_error(Error)))));
}

void TTrExcel::Conecta(bool Visivel, bool AutoQuit)
{
  (void)AutoQuit;
  if (FileName.isEmpty()) {
    // the process in the name: two programs exporting in the same millisecond write apart
    const QString base = QStringLiteral("TRIVAX_%1_%2")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmsszzz")))
                             .arg(QCoreApplication::applicationPid());
    FileName = QDir::temp().filePath(base + QStringLiteral(".xlsx"));
    // Names already taken get a counter that starts at 2: base.xlsx, then base_2.xlsx,
    // base_3.xlsx.
    for (int n = 2; QFileInfo::exists(FileName); ++n)
      FileName = QDir::temp().filePath(base + QStringLiteral("_%1.xlsx").arg(n));
  }
  // The library creates the file only on closing, so without this test an unusable folder would
  // show up after all the cells had been written.
  const QFileInfo dir(QFileInfo(FileName).absolutePath());
  if (!dir.isDir() || !dir.isWritable())
    throw Exception(
        QStringLiteral("Não é possível gravar na pasta \"%1\".").arg(QDir::toNativeSeparators(dir.filePath())));
  SetVisivel(Visivel);
}

void TTrExcel::NovaPlanilha(const QString& Nome)
{
  // Makes a prior Conecta optional; passing FVisivel keeps the flag as it was set.
  if (FileName.isEmpty())
    Conecta(FVisivel, false);
  lxw_workbook_options options{};
  // Cells stay in memory until the book is closed, so they can be written in any row order.
  options.constant_memory = LXW_FALSE;
  // The encoded path and file name are kept in local variables because the library receives bare
  // pointers into them.
  const QByteArray tmp = QDir::tempPath().toLocal8Bit();
  options.tmpdir = const_cast<char*>(tmp.constData());
  const QByteArray name = QFile::encodeName(FileName);
  FBook = workbook_new_opt(name.constData(), &options);
  if (!FBook)
    throw Exception(QStringLiteral("Não foi possível criar a planilha \"%1\".").arg(FileName));
  // If the name is refused, FBook stays set and the destructor cleans up the started book.
  FSheet = workbook_add_worksheet(FBook, Nome.toUtf8().constData());
  if (!FSheet)
    throw Exception(QStringLiteral("Nome de planilha inválido: \"%1\".").arg(Nome));
}

// Creates each format on first use and caches it, so a long export does not add one per cell. The
// formats belong to the workbook and are freed with it; nullptr stands for the default format.
lxw_format* TTrExcel::Format(TFormatoCelula Formato)
{
  if (Formato == fcGeral)
    return nullptr;
  if (lxw_format* f = FFormats.value(Formato))
    return f;
  lxw_format* f = workbook_add_format(FBook);
  switch (Formato) {
  case fcInteiro: format_set_num_format(f, "0"); break;
  // Number formats are stored in the file with US separators; the spreadsheet program shows them
  // in the user's locale, for example 1.234,50 in Brazil.
  case fcMoeda: format_set_num_format(f, "#,##0.00"); break;
  case fcData: format_set_num_format(f, "dd/mm/yyyy"); break;
  case fcDataHora: format_set_num_format(f, "dd/mm/yyyy hh:mm:ss"); break;
  case fcHora: format_set_num_format(f, "hh:mm:ss"); break;
  case fcGeral: break;
  }
  FFormats.insert(Formato, f);
  return f;
}

void TTrExcel::SetCelula(int Row, int Column, bool Formula, const QVariant& Value, TFormatoCelula Formato)
{
  if (!FSheet)
    throw Exception(QStringLiteral("Nenhuma planilha aberta."));
  // Callers count from 1 and the library from 0: row 4, column 1 becomes 3, 0.
  const lxw_row_t r = lxw_row_t(Row - 1);
  const lxw_col_t c = lxw_col_t(Column - 1);
  int err = LXW_NO_ERROR;
  QString shown;
  // A null value leaves the cell unwritten and does not count towards the column width.
  if (!Value.isValid() || Value.isNull())
    return;
  switch (Value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Short: {
    const double v = Value.toDouble();
    err = worksheet_write_number(FSheet, r, c, v, Format(Formato));
    // This text only measures the column: 1234.5 as fcMoeda counts as "1.234,50", 8 characters.
    // The cell itself holds the number.
    shown = Formato == fcMoeda ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2) : QString::number(v);
    break;
  }
  case QMetaType::QDate:
  case QMetaType::QDateTime:
  case QMetaType::QTime: {
    QDateTime d;
    TFormatoCelula f = Formato;
    if (Value.typeId() == QMetaType::QDate) {
      d = QDateTime(Value.toDate(), QTime(0, 0));
      if (f == fcGeral)
        f = fcData;
    } else if (Value.typeId() == QMetaType::QTime) {
      // A QTime has no date, so one is borrowed to build the QDateTime; it is zeroed below when
      // the format is fcHora.
      d = QDateTime(QDate(1899, 12, 31), Value.toTime());
      if (f == fcGeral)
        f = fcHora;
    } else {
      d = Value.toDateTime();
      if (f == fcGeral)
        f = fcDataHora;
    }
    lxw_datetime dt = ToLxw(d);
    // With a zero date the library stores only the fraction of a day, so 06:00 is written as 0.25.
    if (f == fcHora)
      dt.year = dt.month = dt.day = 0;
    err = worksheet_write_datetime(FSheet, r, c, &dt, Format(f));
    // Dates are measured by a fixed pattern of the displayed length: 10, 8 or 19 characters.
    shown = f == fcData   ? QStringLiteral("00/00/0000")
            : f == fcHora ? QStringLiteral("00:00:00")
                          : QStringLiteral("00/00/0000 00:00:00");
    break;
  }
  default: {
    const QString text = Value.toString();
    if (Formula && text.startsWith(QLatin1Char('=')))
      err = worksheet_write_formula(FSheet, r, c, text.toUtf8().constData(), Format(Formato));
    else
      err = worksheet_write_string(FSheet, r, c, text.toUtf8().constData(), Format(Formato));
    shown = text;
  }
  }
  if (err != LXW_NO_ERROR)
    throw Exception(
        QStringLiteral("Não foi possível realizar a gravação de valores no Excel.\rVerifique as configurações "
                       "regionais da máquina.\r%1")
            .arg(QString::fromUtf8(lxw_strerror(lxw_error(err)))));
  // Reached only after a successful write. The key is the column counted from 1, as AjustaColuna
  // reads it.
  FLargura[Column] = std::max(FLargura.value(Column), int(shown.size()));
}

void TTrExcel::AjustaColuna(int Column, int Width)
{
  if (!FSheet)
    return;
  // The fitted width is the longest text plus 2, held between 9 and 100: 12 characters give 14, 3
  // give 9 and 150 give 100.
  const double w = Width < 0 ? std::clamp(FLargura.value(Column) + 2, 9, 100) : Width;
  Check(worksheet_set_column(FSheet, lxw_col_t(Column - 1), lxw_col_t(Column - 1), w, nullptr),
        QStringLiteral("Largura da coluna %1").arg(Column));
}

void TTrExcel::Fecha()
{
  if (!FBook)
    return;
  lxw_workbook* book = FBook;
  // The pointers are cleared before closing because workbook_close frees the book even when it
  // fails. The destructor then does not close it twice, a second Fecha does nothing, and a later
  // SetCelula throws.
  FBook = nullptr;
  FSheet = nullptr;
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) {
    // A failed close may leave a partial file behind.
    QFile::remove(FileName);
    throw Exception(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2")
                        .arg(QDir::toNativeSeparators(FileName), QString::fromUtf8(lxw_strerror(err))));
  }
}

// ---------------------------------------------------------------------------
// Grid export

namespace {

// The value of a field as the workbook keeps it, and how it shows.
QVariant CellValue(const TField* F, TFormatoCelula& Formato)
{
  Formato = fcGeral;
  if (F->IsNull())
    return QVariant();
  switch (F->DataType) {
  case ftFloat: return F->AsFloat();
  case ftCurrency:
  case ftBCD: Formato = fcMoeda; return F->AsCurrency().ToDouble();
  case ftSmallint:
  case ftInteger:
  case ftWord:
  case ftAutoInc:
  case ftLargeint: Formato = fcInteiro; return double(F->AsFloat());
  // Dates and times leave Formato at fcGeral; SetCelula then picks the format from the QVariant's
  // type.
  case ftDate: return F->AsDate();
  case ftDateTime: return F->AsDateTime();
  case ftTime: return F->AsDateTime().time();
  default: return F->DisplayText();
  }
}

}  // namespace

QString ExportaGridExcel(TQXSDBGrid* Grid, const QString& Heading, const QString& Title)
{
  TDataSet* ds = Grid ? Grid->DataSet() : nullptr;
  if (!ds || !ds->Active() || ds->IsEmpty())
    return QString();
  // Keeps bound controls from following the scan through the records. Both the success and the
  // error path enable them again and go back to the first record.
  ds->DisableControls();
  QString file;
  try {
    TTrExcel excel;
    excel.Conecta(true, false);
    excel.NovaPlanilha(QStringLiteral("TRIVAX"));
    excel.SetCelula(1, 1, false,
                    Title + QStringLiteral(" - ") +
                        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    excel.SetCelula(2, 1, false, QStringLiteral("Listagem - ") + Heading);
    QList<TField*> fields;
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
      TColumn* c = Grid->Columns(i);
      if (!c->Visible() || !c->Field())
        continue;
      // The field is appended before its heading is written, so the list size is the workbook
      // column. With grid column 1 hidden, grid columns 0 and 2 become 1 and 2, without a gap.
      fields << c->Field();
      excel.SetCelula(4, int(fields.size()), false, Grid->model()->headerData(i, Qt::Horizontal).toString());
    }
    int row = 6;
    ds->First();
    while (!ds->Eof()) {
      for (int col = 0; col < fields.size(); ++col) {
        TFormatoCelula formato;
        const QVariant v = CellValue(fields.at(col), formato);
        excel.SetCelula(row, col + 1, false, v, formato);
      }
      ++row;
      ds->Next();
    }
    // Column 1 is left alone because the title lines in rows 1 and 2 count towards its recorded
    // width and would stretch it.
    for (int col = 2; col <= fields.size(); ++col)
      excel.AjustaColuna(col, -1);
    excel.Fecha();
    file = excel.FileName;
  } catch (const std::exception& E) {
    // By this point the TTrExcel has been destroyed, and an unfinished file with it.
    ds->EnableControls();
    ds->First();
    const QString msg =
        dynamic_cast<const Exception*>(&E) ? static_cast<const Exception&>(E).Message() : QString::fromUtf8(E.what());
    throw Exception(QStringLiteral("Não foi possível realizar a exportação!\rMensagem de Erro : ") + msg);
  }
  ds->EnableControls();
  ds->First();
  // the workbook is written: when no program opens it, the user is told where it is
  try {
    Opener()(file);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("A planilha foi gravada em \"%1\", mas nenhum programa deste computador a abriu.")
                        .arg(QDir::toNativeSeparators(file)));
  }
  return file;
}

// ---------------------------------------------------------------------------
// Spreadsheet library

namespace {

using TIniciaPlan = void (*)(void* Database, void* ADOConnection, const char* CodSistema, const char* CodUsuario,
                             qint32 CodColigada);
using TSemArgumentos = void (*)();

// The three entry points are usable only after Load has returned true.
struct TPlanilhaLib {
  QLibrary Lib;
  TIniciaPlan Inicia = nullptr;
  TSemArgumentos Finaliza = nullptr;
  TSemArgumentos Executa = nullptr;
  bool Tried = false;

  bool Load()
  {
    // The library is tried once per process. Later calls repeat the first result, with Executa
    // serving as the success flag.
    if (Tried)
      return Executa != nullptr;
    Tried = true;
    Lib.setFileName(QDir(QxInstallRoot()).filePath(QStringLiteral("TRIVAX/API/TRV002")));
    if (!Lib.load())
      return false;
    Inicia = reinterpret_cast<TIniciaPlan>(Lib.resolve("InitializePlan"));
    Finaliza = reinterpret_cast<TSemArgumentos>(Lib.resolve("FinalizePlan"));
    Executa = reinterpret_cast<TSemArgumentos>(Lib.resolve("ExecutePlanilha"));
    // All three functions or none: the pointers are cleared before unloading, since they would
    // point into code no longer mapped.
    if (!Inicia || !Finaliza || !Executa) {
      Inicia = nullptr;
      Finaliza = Executa = nullptr;
      Lib.unload();
      return false;
    }
    return true;
  }
};

TPlanilhaLib& Planilha()
{
  static TPlanilhaLib lib;
  return lib;
}

}  // namespace

namespace {
TPlanilhaChamadas& PlanilhaSubstituta()
{
  static TPlanilhaChamadas chamadas;
  return chamadas;
}
}  // namespace

// Replaces both calls together; a member left empty sends that call to the library again.
TPlanilhaChamadas SetPlanilhaChamadas(TPlanilhaChamadas Chamadas)
{
  TPlanilhaChamadas old = std::move(PlanilhaSubstituta());
  PlanilhaSubstituta() = std::move(Chamadas);
  return old;
}

// The first call really loads the library, so this is more than a query.
bool PlanilhaCarregada() { return Planilha().Load(); }

void IniciaPlanilha(TDatabase* Database, QObject* ADOConnection, const QString& CodSistema, const QString& CodUsuario,
                    int CodColigada)
{
  // Tested before Load, so a replacement works without the library being touched.
  if (PlanilhaSubstituta().Inicia)
    return PlanilhaSubstituta().Inicia(Database, ADOConnection, CodSistema, CodUsuario, CodColigada);
  if (!Planilha().Load())
    return;
  // The library gets pointers into these arrays, which are valid only until this function returns.
  const QByteArray sistema = CodSistema.toLocal8Bit();
  const QByteArray usuario = CodUsuario.toLocal8Bit();
  Planilha().Inicia(Database, ADOConnection, sistema.constData(), usuario.constData(), qint32(CodColigada));
}

void FinalizaPlanilha()
{
  if (PlanilhaSubstituta().Finaliza)
    return PlanilhaSubstituta().Finaliza();
  if (Planilha().Load())
    Planilha().Finaliza();
}

void ExecutaPlanilha()
{
  // Load has already set the file name when it returns false, so the message can show the path
  // that was tried.
  if (!Planilha().Load())
    throw Exception(QStringLiteral("A biblioteca de planilhas não foi encontrada: \"%1\".")
                        .arg(QDir::toNativeSeparators(Planilha().Lib.fileName())));
  Planilha().Executa();
}
