// The numbering page of the module parameters: series, their counters and the second numbers.
#include "MDDPARFAT.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "ui/Dialogs.h"
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

namespace {

// Builds the three-character start that tells one series' counter keys from another's. "1" becomes
// "1  " and "AB" becomes "AB ", while a four-character series is returned uncut. Code that slices
// a key must therefore use a width of max(3, series length) and not a fixed 3.
QString PnPrefixo(const QString& Serie) { return Serie.leftJustified(3, QLatin1Char(' ')); }

// The branch number in the last six characters of a counter key (0 when none).
int PnFilialDoContador(const QString& Chave)
{
  // A key shorter than six characters cannot hold a branch number. A key whose tail is not numeric
  // also gives 0, the number used for the general counter.
  if (Chave.size() < 6)
    return 0;
  bool ok = false;
  // For example "1  000012" yields 12, and "1  000000" yields 0.
  const int n = Chave.right(6).toInt(&ok);
  return ok ? n : 0;
}

// Makes a table cell that carries a cache position in Qt::UserRole, so that an edited cell can be
// traced back to its FContadores entry. The default of -1 means the cell points at no entry.
QTableWidgetItem* PnItem(const QString& Texto, bool Editavel, int Indice = -1)
{
  auto* i = new QTableWidgetItem(Texto);
  if (!Editavel)
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
  i->setData(Qt::UserRole, Indice);
  return i;
}

}  // namespace

// Joins the prefix and the branch, zero-padded to six digits: ("%SN", 12) gives "%SN000012".
// Branch 0 gives "%SN000000", the key of the general second number that the display and the save
// both look for. The leading "%" keeps these keys apart from the series counters.
QString TfdParFat::ChaveSegundoNumero(const QString& Prefixo, int Filial)
{
  return Prefixo + QString::number(Filial).rightJustified(6, QLatin1Char('0'));
}

// Fills the caches in a fixed order: branches, series, missing series counters, and then the
// counters themselves. GaranteContadoresSerie reads FFiliais, and its inserts must come before
// GAUTOINC is read, or the new rows would not reach FContadores. Answering no returns false before
// anything is cleared.
bool TfdParFat::CarregaNumeracao()
{
  if (MessageDlg(QStringLiteral("Carregar a Numeração de Movimento pode levar alguns minutos,\rDeseja continuar?"),
                 mtInformation, mbYes | mbNo) != mrYes)
    return false;
  const int coligada = QXSApplication()->GetCodColigada();
  FFiliais.clear();
  ForEachSQLRecord(QStringLiteral("SELECT CODFILIAL, NOMEFANTASIA FROM GFILIAL WHERE CODCOLIGADA = :1 ORDER BY "
                                  "CODFILIAL"),
                   {coligada}, [this](TDataSet* D) {
                     FFiliais.append({D->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(),
                                      D->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString()});
                   });
  // The three lists are emptied together because they describe the same series. FSeries holds the
  // names in use, FSeriesNum their pending state and FContadores their numbers.
  FSeriesNum.clear();
  FContadores.clear();
  FSeries.clear();
  ForEachSQLRecord(QStringLiteral("SELECT SERIE, GERAL, DESCRICAO FROM TSERIE WHERE CODCOLIGADA = :1 ORDER BY SERIE"),
                   {coligada}, [this](TDataSet* D) {
                     TSerieNum s;
                     s.Serie = D->FieldByName(QStringLiteral("SERIE"))->AsString();
                     s.Geral = D->FieldByName(QStringLiteral("GERAL"))->AsInteger();
                     s.Descricao = D->FieldByName(QStringLiteral("DESCRICAO"))->AsString();
                     FSeriesNum.append(s);
                   });
  // This runs after the series query has been read to its end, since each series starts queries
  // and possibly inserts of its own.
  for (const TSerieNum& s : FSeriesNum) {
    FSeries.append(s.Serie);
    GaranteContadoresSerie(s.Serie);
  }
  FSeries.sort();
  // every counter of the company's system "T": those of the series and the second numbers
  ForEachSQLRecord(QStringLiteral("SELECT CODSISTEMA, CODAUTOINC, VALAUTOINC FROM GAUTOINC WHERE CODCOLIGADA = :1 AND "
                                  "CODSISTEMA = 'T' ORDER BY CODAUTOINC"),
                   {coligada}, [this](TDataSet* D) {
                     // Keys of system "T" that neither start with "%" nor match a known series are
                     // left out of the cache, so the save does not touch them.
                     const QString chave = D->FieldByName(QStringLiteral("CODAUTOINC"))->AsString();
                     bool daSerie = chave.startsWith(QLatin1Char('%'));
                     for (const TSerieNum& s : FSeriesNum)
                       daSerie = daSerie || chave.startsWith(PnPrefixo(s.Serie));
                     if (!daSerie)
                       return;
                     TContador c;
                     c.Sistema = D->FieldByName(QStringLiteral("CODSISTEMA"))->AsString();
                     c.Chave = chave;
                     // Valor is what the user edits and Lido is what the database held. The save
                     // compares the two to find the changed counters.
                     c.Valor = c.Lido = D->FieldByName(QStringLiteral("VALAUTOINC"))->AsLargeInt();
                     FContadores.append(c);
                   });
  // second numbers: the general one and one pair per branch, made in the cache when missing
  const auto garante = [this](const QString& Chave) {
    // A key already in the cache is left alone, so no second entry, and no duplicate insert, can
    // arise for it.
    for (const TContador& c : FContadores)
      if (c.Chave == Chave)
        return;
    TContador c;
    c.Sistema = QStringLiteral("T");
    c.Chave = Chave;
    // Unlike the counters of a series, a missing second number is not written here. Novo makes
    // GravaNumeracao insert it, so it reaches the table only when the parameters are saved.
    c.Novo = true;
    FContadores.append(c);
  };
  garante(ChaveSegundoNumero(QStringLiteral("%SN"), 0));
  for (const auto& f : FFiliais) {
    garante(ChaveSegundoNumero(QStringLiteral("%SN"), f.first));
    garante(ChaveSegundoNumero(QStringLiteral("%RC"), f.first));
  }
  // Clearing and filling the combo box changes its current index, which Qt signals. FSetting is
  // raised around it to mark these as changes made by the program.
  FSetting = true;
  cbFilial->clear();
  for (const auto& f : FFiliais)
    cbFilial->addItem(f.second, f.first);
  FSetting = false;
  FNumeracaoCarregada = true;
  // The first item added to an empty combo box becomes current, so MostraSegundoNumero already
  // finds a branch to show, provided the company has one.
  MostraSeries();
  MostraSegundoNumero();
  return true;
}

// The general and branch counters of a stored series, written at once when missing.
void TfdParFat::GaranteContadoresSerie(const QString& Serie)
{
  // Costs one lookup per series and branch, plus one for the general counter: 20 series with 10
  // branches make 220 lookups. New counters start at 0 and are stored even if the user later
  // leaves the page without saving.
  const int coligada = QXSApplication()->GetCodColigada();
  // Branch 0 stands for the general counter and is added by hand because it is not read from
  // GFILIAL.
  QList<int> filiais{0};
  for (const auto& f : FFiliais)
    filiais << f.first;
  for (int f : filiais) {
    const QString chave = ChaveContador(Serie, f);
    if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GAUTOINC WHERE CODCOLIGADA = :1 AND CODSISTEMA = 'T' AND "
                                  "CODAUTOINC = :2"),
                   {coligada, chave}))
      ExecSQLCommand(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) VALUES "
                                    "(:1, 'T', :2, 0)"),
                     {coligada, chave});
  }
}

// Rebuilds the grid with one row per FSeriesNum entry, in the same order. SerieCorrente and
// ExcluiSerie use the row number directly as the list index, so any sorting or skipping of rows
// here would make them act on the wrong series.
void TfdParFat::MostraSeries()
{
  // Emptying the grid loses the current row, so it is remembered first and limited to the last row
  // afterwards. With row 5 current and four rows left, row 3 is selected.
  const int atual = qMax(0, grdSerie->currentRow());
  FSetting = true;
  grdSerie->setRowCount(0);
  int linha = 0;
  for (const TSerieNum& s : FSeriesNum) {
    grdSerie->insertRow(linha);
    grdSerie->setItem(linha, 0, PnItem(s.Serie, false));
    grdSerie->setItem(linha, 1, PnItem(s.Descricao, s.Nova));  // a stored one changes through the menu
    // A deleted series is hidden and not left out, which keeps row numbers equal to list
    // positions.
    grdSerie->setRowHidden(linha, s.Excluida);
    ++linha;
  }
  FSetting = false;
  if (grdSerie->rowCount() > 0)
    grdSerie->setCurrentCell(qMin(atual, grdSerie->rowCount() - 1), 0);
  // The call is made directly so that the counters are also refreshed, or cleared, when the grid
  // ended up empty or the current row did not change.
  MostraContadores();
}

// Changes the description in the cache only; the table is updated by GravaNumeracao.
void TfdParFat::AlteraDescricaoSerie()
{
  const int linha = SerieCorrente();
  if (linha < 0)
    return;
  TSerieNum& s = FSeriesNum[linha];
  const QString descricao =
      InputBox(QStringLiteral("Alteração da Descrição:"), QStringLiteral("Digite a descricao:"), s.Descricao);
  // Unchanged text returns early, so the series is not marked for a needless update.
  if (descricao == s.Descricao)
    return;
  s.Descricao = descricao;
  // A series not yet stored needs no mark, because its insert already writes the current
  // description.
  s.DescricaoAlterada = !s.Nova;
  MostraSeries();
}

// Gives the FSeriesNum index of the selected series, or -1 when there is none. That covers an
// empty grid, a deleted series, and the blank row added with the Insert key, which lies past the
// end of the list.
int TfdParFat::SerieCorrente() const
{
  const int r = grdSerie->currentRow();
  return r >= 0 && r < FSeriesNum.size() && !FSeriesNum[r].Excluida ? r : -1;
}

// Shows the counters of the current series: the general one or those of the branches, depending on
// btnNumeraGeral. The grid holds just a filtered part of FContadores, so each cell stores its
// cache index, as the row number cannot serve for that.
void TfdParFat::MostraContadores()
{
  FSetting = true;
  grdNumera->setRowCount(0);
  const int r = SerieCorrente();
  if (r < 0) {
    lblSerie->clear();
    FSetting = false;
    return;
  }
  const QString s = FSeriesNum[r].Serie;
  lblSerie->setText(QStringLiteral("Série ") + s);
  const bool geral = btnNumeraGeral->isChecked();
  grdNumera->setColumnHidden(0, geral);
  // The length test separates series that share a beginning. For "ABC" the width is 3 and its keys
  // have 9 characters, so "ABCD000001", with 10 characters, is not taken for one of them.
  const int n = qMax(3, s.size());
  const QString p = PnPrefixo(s);
  const QString chaveGeral = ChaveContador(s, 0);
  for (int i = 0; i < FContadores.size(); ++i) {
    const TContador& c = FContadores[i];
    if (c.Excluido || c.Chave.startsWith(QLatin1Char('%')))
      continue;
    const bool passa =
        geral ? c.Chave == chaveGeral : c.Chave.size() == n + 6 && c.Chave.left(n) == p && c.Chave != chaveGeral;
    if (!passa)
      continue;
    const int linha = grdNumera->rowCount();
    grdNumera->insertRow(linha);
    // A counter whose branch is not in FFiliais is still listed, with an empty branch name.
    QString filial;
    const int f = PnFilialDoContador(c.Chave);
    for (const auto& fl : FFiliais)
      if (f != 0 && fl.first == f)
        filial = QString::number(fl.first) + QStringLiteral(" - ") + fl.second;
    grdNumera->setItem(linha, 0, PnItem(filial, false, i));
    grdNumera->setItem(linha, 1, PnItem(QString::number(c.Valor), true, i));
  }
  FSetting = false;
}

// Puts the general second number in its edit box and the number of the selected branch in the
// small grid. With no branch selected the grid stays empty. FSetting covers the whole method
// because it writes to editable controls.
void TfdParFat::MostraSegundoNumero()
{
  FSetting = true;
  for (const TContador& c : FContadores)
    if (c.Chave == QLatin1String("%SN000000"))
      dbEdtSegNumGeral->setText(QString::number(c.Valor));
  dbgSegNumSeq->setRowCount(0);
  const int filial = cbFilial->currentData().toInt();
  if (cbFilial->currentIndex() >= 0) {
    const QString chave = ChaveSegundoNumero(QStringLiteral("%SN"), filial);
    for (int i = 0; i < FContadores.size(); ++i)
      if (FContadores[i].Chave == chave) {
        dbgSegNumSeq->insertRow(0);
        dbgSegNumSeq->setItem(0, 0, PnItem(QStringLiteral("Segundo número:"), false, i));
        dbgSegNumSeq->setItem(0, 1, PnItem(QString::number(FContadores[i].Valor), true, i));
      }
  }
  FSetting = false;
}

// Adds a series to the caches and returns false when the name is refused. The name is trimmed and
// put in capitals first, so " ab " becomes "AB", and it must then have one to four characters.
bool TfdParFat::IncluiSerie(const QString& Serie, const QString& Descricao)
{
  const QString s = Serie.trimmed().toUpper();
  if (s.isEmpty() || s.size() > 4)
    return false;
  // FSeries lists just the series in use, and ExcluiSerie removes names from it. A series deleted
  // in this session therefore passes this test and can be typed again.
  if (FSeries.contains(s)) {
    MessageDlg(QStringLiteral("Série ") + s + QStringLiteral(" já definida."), mtWarning, mbOK);
    return false;
  }
  TSerieNum nova;
  nova.Serie = s;
  nova.Descricao = Descricao;
  nova.Nova = true;
  // a series deleted in this session and typed again stays a change of the stored one
  for (TSerieNum& e : FSeriesNum)
    if (e.Serie == s && e.Excluida) {
      e.Excluida = false;
      e.Descricao = Descricao;
      e.DescricaoAlterada = true;
      // With the old entry revived, no second one is appended. The save then updates the existing
      // TSERIE row, where an insert would collide with it.
      nova.Nova = false;
    }
  FSeries.append(s);
  FSeries.sort();
  if (nova.Nova)
    FSeriesNum.append(nova);
  QList<int> filiais{0};
  for (const auto& f : FFiliais)
    filiais << f.first;
  // The general counter and one per branch must exist for the series, as GaranteContadoresSerie
  // ensures for stored ones. Here they are made in the cache alone.
  for (int f : filiais) {
    const QString chave = ChaveContador(s, f);
    bool existe = false;
    for (TContador& c : FContadores)
      if (c.Chave == chave) {
        // A counter marked for deletion is taken back with its value and its Novo mark. One that
        // was never stored is thus still inserted, and a stored one still updated.
        c.Excluido = false;
        existe = true;
      }
    if (!existe) {
      TContador c;
      c.Sistema = QStringLiteral("T");
      c.Chave = chave;
      c.Novo = true;
      FContadores.append(c);
    }
  }
  MostraSeries();
  grdSerie->setCurrentCell(int(FSeriesNum.size()) - 1, 0);
  return true;
}

// Marks a series and its counters for deletion; the rows leave the database in GravaNumeracao. An
// index out of range or a series already deleted is ignored.
void TfdParFat::ExcluiSerie(int Linha)
{
  if (Linha < 0 || Linha >= FSeriesNum.size() || FSeriesNum[Linha].Excluida)
    return;
  TSerieNum& s = FSeriesNum[Linha];
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The table is tested first because counting in a table the database does not have would fail. A
  // series used by a movement type is refused with a warning.
  if (ExisteTabela(db, QStringLiteral("TTMVSERIE")) &&
      ExecSQLValor(QStringLiteral("SELECT COUNT(*) as Total FROM TTMVSERIE WHERE CODCOLIGADA = :1 AND SERIE = :2"),
                   {QXSApplication()->GetCodColigada(), s.Serie}, 0)
              .toInt() != 0) {
    MessageDlg(QStringLiteral("Série já utilizada nos tipos de movimentos"), mtWarning, mbOK);
    return;
  }
  FExcluindoSerie = true;
  const int n = qMax(3, s.Serie.size());
  const QString p = PnPrefixo(s.Serie);
  // The same prefix and length test as in MostraContadores selects the keys, so deleting "ABC"
  // leaves the counters of "ABCD" alone. Second numbers are skipped because they belong to no
  // series.
  for (TContador& c : FContadores)
    if (!c.Chave.startsWith(QLatin1Char('%')) && c.Chave.left(n) == p && c.Chave.size() == n + 6)
      c.Excluido = true;
  FExcluindoSerie = false;
  // This must come before the removal below, because s refers to the list element and is no longer
  // valid once removeAt has run.
  FSeries.removeAll(s.Serie);
  // An unsaved series has no row to delete and is simply dropped. A stored one stays in the list,
  // marked, so that the save knows what to delete.
  if (s.Nova)
    FSeriesNum.removeAt(Linha);
  else
    s.Excluida = true;
  MostraSeries();
}

void TfdParFat::btnNumeraGeralClick() { MostraContadores(); }
void TfdParFat::btnNumeraFilialClick() { MostraContadores(); }

// Handles Insert and Delete on the series grid. Returning true keeps the key from the grid itself,
// and everything else goes on to the base class.
bool TfdParFat::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == grdSerie && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Insert) {
      RunGuarded([this] {
        FSetting = true;
        const int linha = grdSerie->rowCount();
        // The blank row has no FSeriesNum entry yet. Both cells are editable, and editing starts
        // in the series column.
        grdSerie->insertRow(linha);
        grdSerie->setItem(linha, 1, PnItem(QString(), true));
        grdSerie->setItem(linha, 0, PnItem(QString(), true));
        FSetting = false;
        grdSerie->setCurrentCell(linha, 0);
        grdSerie->editItem(grdSerie->item(linha, 0));
      });
      return true;
    }
    if (key == Qt::Key_Delete) {
      RunGuarded([this] { ExcluiSerie(grdSerie->currentRow()); });
      return true;
    }
  }
  return TfQXSChild::eventFilter(Watched, Event);
}

// Deletions first, then insertions and changes, all in the caller's transaction. A refusal
// is shown and leaves the caches as they are.
bool TfdParFat::GravaNumeracao()
{
  // With nothing pending the save counts as successful, so the caller can go on with its own work.
  if (!NumeracaoPendente())
    return true;
  const int coligada = QXSApplication()->GetCodColigada();
  // Returns false so that a refusal can be shown and returned in one statement. Statements already
  // executed remain in the transaction, so a caller that gets false has to roll back.
  const auto aviso = [](const QString& Texto) {
    MessageDlg(Texto, mtWarning, mbOK);
    return false;
  };
  // A key violation may be reported in the list of single errors or as the code of the exception
  // itself, so both are looked at.
  const auto duplicada = [](const EDBEngineError& E) {
    for (const TDBError& e : E.Errors())
      if (e.ErrorCode == DbiErr::KeyViol)
        return true;
    return E.ErrorCode() == DbiErr::KeyViol;
  };
  // counters of the series and second numbers
  for (const TContador& c : FContadores) {
    // A counter created and deleted in the same session has no row, so there is nothing to delete.
    if (!c.Excluido || c.Novo)
      continue;
    ExecSQLCommand(QStringLiteral("delete from GAUTOINC\nwhere\n  CODCOLIGADA = :1 and\n  CODSISTEMA = :2 and\n  "
                                  "CODAUTOINC = :3"),
                   {coligada, c.Sistema, c.Chave});
  }
  for (const TSerieNum& s : FSeriesNum)
    if (s.Excluida && !s.Nova)
      ExecSQLCommand(QStringLiteral("delete from TSERIE\nwhere\n  CODCOLIGADA = :1 and\n  SERIE = :2"),
                     {coligada, s.Serie});
  // Only EDBEngineError is turned into a message here. Other exceptions, and errors from the
  // deletions above, go up to the caller.
  for (const TSerieNum& s : FSeriesNum) {
    if (s.Excluida)
      continue;
    try {
      // An empty description is inserted as NULL. The update branch runs just for stored series
      // whose description was marked as changed.
      if (s.Nova)
        ExecSQLCommand(QStringLiteral("insert into TSERIE\n  (CODCOLIGADA, SERIE, GERAL, DESCRICAO)\nvalues\n  (:1, "
                                      ":2, :3, :4)"),
                       {coligada, s.Serie, s.Geral, s.Descricao.isEmpty() ? QVariant() : QVariant(s.Descricao)});
      else if (s.DescricaoAlterada)
        ExecSQLCommand(QStringLiteral("update TSERIE\nset\n  GERAL = :1, DESCRICAO=:2\nwhere\n  CODCOLIGADA = :3 and\n "
                                      " SERIE = :4"),
                       {s.Geral, s.Descricao, coligada, s.Serie});
    } catch (const EDBEngineError& e) {
      return aviso(duplicada(e) ? QStringLiteral("Série Duplicada :") + s.Serie + QLatin1Char('.')
                                : QStringLiteral("Erro inesperado atualizando a tabela de séries. ") + e.Message());
    }
  }
  for (const TContador& c : FContadores) {
    // A stored counter still equal to the value read is skipped, so a number moved on by another
    // user meanwhile is not set back. A new one is inserted whatever its value.
    if (c.Excluido || (!c.Novo && c.Valor == c.Lido))
      continue;
    // The general second number gets a guarded update. If 100 was read and another user has since
    // stored 103, the condition on the old value matches no row, the count is not 1 and the save
    // is refused.
    const bool geral = c.Chave == QLatin1String("%SN000000");
    const bool segundo = c.Chave.startsWith(QLatin1Char('%'));
    try {
      if (c.Novo)
        ExecSQLCommand(QStringLiteral("insert into GAUTOINC\n  (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC)\n"
                                      "values\n  (:1, :2, :3, :4)"),
                       {coligada, c.Sistema, c.Chave, c.Valor});
      else if (geral) {
        // the general second number changes only if it still holds the value read
        if (ExecSQLCommand(QStringLiteral("update GAUTOINC\nset\n  VALAUTOINC = :1\nwhere\n  CODCOLIGADA = :2 and\n "
                                          " CODSISTEMA = :3 and\n  CODAUTOINC = :4 and\n  VALAUTOINC = :5"),
                           {c.Valor, coligada, c.Sistema, c.Chave, c.Lido}) != 1)
          return aviso(QStringLiteral("Erro inesperado atualizando o segundo número geral. ") +
                       QStringLiteral("O registro foi alterado por outro usuário."));
      } else
        ExecSQLCommand(QStringLiteral("update GAUTOINC\nset\n  VALAUTOINC = :1\nwhere\n  CODCOLIGADA = :2 and\n  "
                                      "CODSISTEMA = :3 and\n  CODAUTOINC = :4"),
                       {c.Valor, coligada, c.Sistema, c.Chave});
    } catch (const EDBEngineError& e) {
      // The kind of counter selects just the wording. A key violation is reported as a duplicate,
      // and anything else with the engine's message.
      if (geral)
        return aviso(duplicada(e)
                         ? QStringLiteral("Numeração Segundo Número Geral duplicada.")
                         : QStringLiteral("Erro inesperado atualizando o segundo número geral. ") + e.Message());
      if (segundo)
        return aviso(duplicada(e) ? QStringLiteral("Numeração Segundo Número duplicada.")
                                  : QStringLiteral("Erro inesperado atualizando o segundo número. ") + e.Message());
      return aviso(duplicada(e)
                       ? QStringLiteral("Numeração Principal duplicada - Série : ") + c.Chave.left(3) + QLatin1Char('.')
                       : QStringLiteral("Erro inesperado atualizando a numeração principal de séries. ") + e.Message());
    }
  }
  return true;
}

// After the commit the caches hold what is stored.
void TfdParFat::NumeracaoGravada()
{
  // Walking backwards keeps the positions still to be visited valid while entries are removed.
  for (int i = FSeriesNum.size() - 1; i >= 0; --i) {
    if (FSeriesNum[i].Excluida) {
      FSeriesNum.removeAt(i);
      continue;
    }
    FSeriesNum[i].Nova = FSeriesNum[i].DescricaoAlterada = false;
  }
  for (int i = FContadores.size() - 1; i >= 0; --i) {
    if (FContadores[i].Excluido) {
      FContadores.removeAt(i);
      continue;
    }
    FContadores[i].Novo = false;
    // The stored value becomes the new base for comparison. Otherwise the next save would see the
    // counter as changed again, and the guarded update would look for the old value.
    FContadores[i].Lido = FContadores[i].Valor;
  }
  // The redraw is also needed because the cells hold positions in FContadores, which shift when
  // deleted counters are removed.
  if (FNumeracaoCarregada) {
    MostraSeries();
    MostraSegundoNumero();
  }
}
