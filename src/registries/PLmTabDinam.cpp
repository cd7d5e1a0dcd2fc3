/*
 * Keeps a list query over GDINAM and an item query over whichever table the current list names,
 * building the item SQL at run time from the columns that table has. Moving in TabDinam leads to
 * AbreItens, which opens the matching items; closing TabDinam closes them and forgets the table
 * name. FTabelaItens and FColunasItens describe the item table last opened, and the item handlers
 * and the checks offered to the forms rely on them, so those answers depend on AbreItens having
 * run. Copies to another company bypass the item query and work through direct SQL. Deleting a
 * list spans several events that share FExclusao.
 */
#include "PLmTabDinam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TDatabase.h"
#include "db/TParams.h"
#include "ui/Dialogs.h"

TdmTabDinam* dmTabDinam = nullptr;

namespace {

// Callers use the returned field at once, without a null check, so it suits columns the row surely
// has. Item columns that vary from table to table are tested with ItensTemColuna first.
TField* TabDinamCampo(const TDataSet* DataSet, const char* Nome)
{
  return DataSet->FieldByName(QString::fromLatin1(Nome));
}

// An item table name a statement may carry: letters, digits and "_", from a letter.
bool TabDinamNomeTabelaValido(const QString& Nome)
{
  // A table name cannot be bound as a parameter and goes into the SQL text as it is, hence this
  // check before each such statement. "GCONSIST" passes; an empty name, "1ABC" and "A B" do not.
  if (Nome.isEmpty() || Nome.size() > 30 || !Nome.at(0).isLetter())
    return false;
  // isLetterOrNumber accepts letters of any alphabet, so the limit of 127 is what refuses a name
  // with an accented letter. The loop includes the first character, which isLetter alone would let
  // through.
  for (QChar c : Nome)
    if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == u'_'))
      return false;
  return true;
}

// The order of the items query: its link columns, then the item code.
QStringList TabDinamOrdemItens(const QStringList& Colunas)
{
  QStringList ordem;
  // The result follows this fixed order, not that of Colunas, and leaves out absent columns: a
  // table with CODCLIENTE and CODCOLIGADA gives CODCOLIGADA, CODCLIENTE. ChaveItens falls back on
  // it as a key, so an empty result has to be handled there.
  for (const char* c : {"CODCOLIGADA", "APLICACAO", "CODTABELA", "CODCLIENTE"})
    if (Colunas.contains(QLatin1String(c)))
      ordem << QLatin1String(c);
  return ordem;
}

// Columns of the first unique index (not the primary key) of a table, in index order.
QStringList TabDinamPrimeiroIndiceUnico(TDatabase* Db, const QString& Tabela)
{
  TSqlValue v;
  v.DataType = ftString;
  v.Value = Tabela;
  QString sql;
  // Both statements give the same shape, index name and column name, sorted by index and then by
  // position within it. Partial indexes are left out because they guarantee uniqueness for some
  // rows only. Any engine other than PostgreSQL gets the SQLite form.
  if (Db->EngineDriverName().compare(QLatin1String("POSTGRESQL"), Qt::CaseInsensitive) == 0) {
    sql = QStringLiteral(
        "SELECT i.relname, a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid "
        "JOIN pg_class t ON t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace "
        "CROSS JOIN LATERAL unnest(CAST(x.indkey AS INT2[])) WITH ORDINALITY AS k(attnum, pos) "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum "
        "WHERE n.nspname = current_schema() AND t.relname = ? AND x.indisunique AND NOT x.indisprimary "
        "AND x.indexprs IS NULL AND x.indpred IS NULL ORDER BY x.indexrelid, k.pos");
    // PostgreSQL folds unquoted identifiers to lower case in its catalog, so the upper-case name
    // used elsewhere would find nothing.
    v.Value = Tabela.toLower();
  } else {
    sql = QStringLiteral(
        "SELECT il.name, ii.name FROM pragma_index_list(?) il JOIN sqlite_master m ON m.type = 'index' AND "
        "m.name = il.name JOIN pragma_index_info(il.name) ii WHERE il.\"unique\" = 1 AND il.origin <> 'pk' AND "
        "il.partial = 0 ORDER BY m.rowid, ii.seqno");
  }
  auto cursor = Db->OpenCursor(sql, {v});
  QList<QVariantList> linhas;
  while (cursor->Fetch(64, linhas)) {
  }
  QStringList colunas;
  for (const QVariantList& l : linhas) {
    // Rows come grouped by index, so a change of name ends the first one: (I1, A), (I1, B), (I2,
    // C) gives A, B.
    if (l.value(0) != linhas.first().value(0))
      break;
    if (l.value(1).isNull())
      return {};  // an expression
    // Upper case, because the callers compare these names with column lists that were also turned
    // to upper case.
    colunas << l.value(1).toString().toUpper();
  }
  return colunas;
}

// Rolls back a copy that failed; a lost connection leaves nothing to roll back.
void TabDinamDesfaz(TDatabase* Db)
{
  // CopiaLista calls this inside its handlers, before it shows the message; an exception escaping
  // from here would replace the error that the user should see.
  try {
    Db->Rollback();
  } catch (const Exception&) {
  }
}

}  // namespace

TdmTabDinam::TdmTabDinam(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTabDinam"));
  TabDinam = new TQXSQuery(this);
  TabDinam->SetName(QStringLiteral("TabDinam"));
  TabDinam->DatabaseName = DefaultDatabaseName;
  ItensDinam = new TQXSQuery(this);
  ItensDinam->SetName(QStringLiteral("ItensDinam"));
  ItensDinam->DatabaseName = DefaultDatabaseName;
  Finalidade = new TQXSClientDataSet(this);
  Finalidade->SetName(QStringLiteral("Finalidade"));
  Finalidade->FieldDefs()->Add(QStringLiteral("CODFINALIDADE"), ftSmallint);
  Finalidade->FieldDefs()->Add(QStringLiteral("STRFINALIDADE"), ftString, 60);
  Finalidade->CreateDataSet();
  TabDinam->BeforeOpen = [this](TDataSet* D) { TabDinamBeforeOpen(D); };
  TabDinam->AfterClose = [this](TDataSet* D) { TabDinamAfterClose(D); };
  TabDinam->OnNewRecord = [this](TDataSet* D) { TabDinamNewRecord(D); };
  TabDinam->AfterScroll = [this](TDataSet* D) { TabDinamAfterScroll(D); };
  TabDinam->BeforePost = [this](TDataSet* D) { TabDinamBeforePost(D); };
  TabDinam->BeforeDelete = [this](TDataSet* D) { TabDinamBeforeDelete(D); };
  // a list and its items go together or not at all
  TabDinam->AfterDelete = [this](TDataSet*) {
    // FExclusao is set when TabDinamBeforeDelete started the transaction itself. If one was
    // already open it stays null, and the commit is left to whoever opened that one.
    if (FExclusao) {
      FExclusao->Commit();
      FExclusao = nullptr;
    }
  };
  // By now the items may already be deleted, since that happens before the row of the list goes;
  // the rollback brings them back.
  TabDinam->OnDeleteError = [this](TDataSet*, EDatabaseError&, TDataAction&) { DesfazExclusao(); };
  ItensDinam->OnNewRecord = [this](TDataSet* D) { ItensDinamNewRecord(D); };
  ItensDinam->BeforePost = [this](TDataSet* D) { ItensDinamBeforePost(D); };
  ItensDinam->AfterPost = [this](TDataSet* D) { ItensDinamAfterPost(D); };
  DataModuleCreate();
  // The first object built becomes the global one. The destructor clears the pointer only when it
  // refers to the object being destroyed, so a second instance does not disturb the first.
  if (!dmTabDinam)
    dmTabDinam = this;
}

TdmTabDinam::~TdmTabDinam()
{
  if (dmTabDinam == this)
    dmTabDinam = nullptr;
}

const QList<TdmTabDinam::TFaixaItens>& TdmTabDinam::FaixasItens()
{
  // Both limits are inclusive. ItensDinamBeforePost compares the table names with FTabelaItens,
  // which is in upper case, so a new entry must be written that way too.
  static const QList<TFaixaItens> faixas = {
      {"PTPCODFIXO", 0, 39, "Tipo de código fixo com valor fora da faixa (0-39)!"},
      {"PCODACUM", 1, 32, "Acumulador com valor fora da faixa (1-32)!"},
      {"PCODATIVO", 1, 40, "Código de encargo ativo com valor fora da faixa (1-40)!"},
      {"PCODINCDEP", 1, 20, "Código de incidência de dependente com valor fora da faixa (1-20)!"},
      {"PTPANOTACAO", 1, 200, "Código de tipo de anotação com valor fora da faixa (1-200)!"}};
  return faixas;
}

void TdmTabDinam::DataModuleCreate() { FEditandoItens = false; }

// Bit i of Bits selects purpose i: with 6, bits 1 and 2 are set and the rows are 1 and 2. Opening
// or closing TabDinam empties this data set, so the call belongs after the opening and has to be
// repeated after each reopening.
void TdmTabDinam::PreencheFinalidades(int Bits)
{
  static const char* const nomes[] = {"Diversos usos Internos", "Códigos de Serviços Bancários",
                                      "Validação de Campos Complementares", "Uso interno (permite incluir itens)"};
  if (!Finalidade->Active())
    Finalidade->CreateDataSet();
  Finalidade->EmptyDataSet();
  for (int i = 0; i < 4; ++i)
    if (Bits & (1 << i))
      Finalidade->AppendRecord({i, QString::fromUtf8(nomes[i])});
}

// Condicao goes into the statement unchanged, and Valores are assigned by position, so they must
// follow the order in which the parameters appear in it. The text is set before the values because
// the parameters come from the text.
void TdmTabDinam::AbreTabDinam(const QString& Condicao, const QVariantList& Valores)
{
  TabDinam->Close();
  TabDinam->SetSQLText(
      QStringLiteral("SELECT * FROM GDINAM WHERE %1 ORDER BY CODCOLIGADA, APLICACAO, CODIGO").arg(Condicao));
  TabDinam->RequestLive = true;
  for (int i = 0; i < Valores.size(); ++i)
    TabDinam->Params()->Items(i)->SetValue(Valores.at(i));
  TabDinam->Open();
}

void TdmTabDinam::TabDinamBeforeOpen(TDataSet*)
{
  if (!Finalidade->Active())
    Finalidade->CreateDataSet();
  Finalidade->EmptyDataSet();
}

void TdmTabDinam::TabDinamAfterClose(TDataSet*)
{
  // The item query depends on the row of the list, so it goes with it. With the name cleared,
  // TabelaItensAberta gives an empty string and the next AbreItens builds its statement anew.
  ItensDinam->Close();
  ItensDinam->SQL.clear();
  FTabelaItens.clear();
  if (Finalidade->Active())
    Finalidade->EmptyDataSet();
}

void TdmTabDinam::MostraTabelasDinamicas(int View, int Edit, int Itens, int Item)
{
  HelpView = View;
  HelpEdit = Edit;
  HelpItens = Itens;
  HelpItem = Item;
  // A TabDinam that is already open keeps its filter and position. Otherwise the view gets the
  // lists of company 0 and of the current company, for this system or for application 'G'.
  if (!TabDinam->Active())
    AbreTabDinam(QStringLiteral("((CODCOLIGADA = 0) OR (CODCOLIGADA = :COL)) AND ((APLICACAO = :APLIC) OR "
                                "(APLICACAO = 'G')) AND (NOMETABELA <> 'GCODESTADO')"),
                 {CurrentCodColigada(), CodSistema});
  if (MostraView)
    MostraView();
}

void TdmTabDinam::TabDinamAfterScroll(TDataSet*)
{
  if (!TabDinam->IsEmpty())
    AbreItens(TabDinamCampo(TabDinam, "NOMETABELA")->AsString());
}

bool TdmTabDinam::ItensTemColuna(const QString& Coluna) const { return FColunasItens.contains(Coluna.toUpper()); }

bool TdmTabDinam::ItemPodeAlterar() const
{
  // A table without PODEALTERAR puts no limit on its items. The answer is also true when there is
  // no current item, which is why PodeExcluirItem tests for one itself.
  if (!ItensTemColuna(QStringLiteral("PODEALTERAR")) || !ItensDinam->Active() || ItensDinam->IsEmpty())
    return true;
  return TabDinamCampo(ItensDinam, "PODEALTERAR")->AsInteger() == 1;
}

bool TdmTabDinam::PodeIncluirItem(bool Direito) const
{
  if (!Direito || !TabDinam->Active() || TabDinam->IsEmpty())
    return false;
  const int finalidade = TabDinamCampo(TabDinam, "FINALIDADE")->AsInteger();
  return finalidade >= 1 && finalidade <= 3;
}

bool TdmTabDinam::PodeExcluirItem(bool Direito) const
{
  return PodeIncluirItem(Direito) && ItensDinam->Active() && !ItensDinam->IsEmpty() && ItemPodeAlterar();
}

bool TdmTabDinam::PodeExcluirLista(bool Direito) const
{
  // The dsBrowse test withholds the deletion while a list is being inserted or edited. Purpose 2
  // is the one that TabDinamBeforeDelete accepts.
  return Direito && TabDinam->Active() && !TabDinam->IsEmpty() && TabDinam->State() == dsBrowse &&
         TabDinamCampo(TabDinam, "FINALIDADE")->AsInteger() == 2;
}

void TdmTabDinam::AbreItens(const QString& TabelaItens)
{
  const QString tabela = TabelaItens.trimmed().toUpper();
  // Moving between lists that share an item table ends here: the open query is linked to TabDinam
  // as its master, so the statement need not change. An empty name leaves everything as it was.
  if (tabela.isEmpty() || (tabela == FTabelaItens && ItensDinam->Active()))
    return;
  if (!TabDinamNomeTabelaValido(tabela))
    throw Exception(QStringLiteral("Erro ao tentar abrir tabela itens: \"%1\"\r%2").arg(tabela, QStringLiteral("")));
  ItensDinam->Close();
  QStringList colunas;
  try {
    // The condition 0=1 brings no rows but still gives the fields, which is how the columns of a
    // table chosen at run time become known.
    auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1\rWHERE\r0=1\r").arg(tabela), {});
    for (int i = 0; i < q->FieldCount(); ++i)
      colunas << q->Fields(i)->FieldName.toUpper();
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao tentar abrir tabela itens: \"%1\"\r%2").arg(tabela, e.Message()));
  }
  FColunasItens = colunas;
  // list column -> item column
  QList<std::pair<QString, QString>> ligacoes;
  for (const char* c : {"CODCOLIGADA", "APLICACAO"})
    if (colunas.contains(QLatin1String(c)))
      ligacoes.append({QLatin1String(c), QLatin1String(c)});
  if (colunas.contains(QStringLiteral("CODTABELA")))
    ligacoes.append({QStringLiteral("CODIGO"), QStringLiteral("CODTABELA")});
  QStringList termos, ordem;
  for (const auto& l : ligacoes) {
    // The parameter bears the name of the list column, so the master data set can supply its
    // value. A table with CODCOLIGADA and CODTABELA gets "(CODCOLIGADA= :CODCOLIGADA)  AND
    // (CODTABELA= :CODIGO)". A table with no link column gets no WHERE and shows all its rows for
    // every list.
    termos << QStringLiteral("(%1= :%2)").arg(l.second, l.first);
    ordem << l.second;
  }
  if (colunas.contains(QStringLiteral("CODCLIENTE")))
    ordem << QStringLiteral("CODCLIENTE");
  QString sql = QStringLiteral("SELECT * FROM %1").arg(tabela);
  if (!termos.isEmpty())
    sql += QStringLiteral("\rWHERE\r") + termos.join(QStringLiteral("  AND "));
  if (!ordem.isEmpty())
    sql += QStringLiteral("\rORDER BY ") + ordem.join(QStringLiteral(", "));
  ItensDinam->SetSQLText(sql);
  ItensDinam->RequestLive = true;
  ItensDinam->SetMasterDataSet(TabDinam);
  try {
    ItensDinam->Open();
  } catch (const Exception& e) {
    throw Exception(QStringLiteral("Erro ao tentar abrir tabela itens: \"%1\"\r%2").arg(tabela, e.Message()));
  }
  // Set last, so that a table whose opening failed is not recorded as the open one.
  FTabelaItens = tabela;
}

void TdmTabDinam::TabDinamNewRecord(TDataSet*)
{
  TabDinamCampo(TabDinam, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
  TabDinamCampo(TabDinam, "APLICACAO")->SetAsString(CodSistema);
  TabDinamCampo(TabDinam, "FINALIDADE")->SetAsInteger(2);
  TabDinamCampo(TabDinam, "NOMETABELA")->SetAsString(QStringLiteral("GCONSIST"));
}

void TdmTabDinam::TabDinamBeforePost(TDataSet*)
{
  TField* f = TabDinamCampo(TabDinam, "FINALIDADE");
  // Null is tested apart because 0 is a valid purpose, and a null read as 0 would pass the range
  // check.
  if (f->IsNull() || f->AsInteger() < 0 || f->AsInteger() > 3)
    throw Exception(QStringLiteral("Valor inválido para o campo \"Finalidade\""));
}

void TdmTabDinam::TabDinamBeforeDelete(TDataSet*)
{
  if (TabDinamCampo(TabDinam, "FINALIDADE")->AsInteger() != 2)
    throw Exception(QStringLiteral("Não é possível excluir Tabelas Dinâmicas com finalidade diferente de 2!"));
  // Identifies the list in the order company, application, code; the statements below bind it to
  // :1, :2 and :3. Both refusals come before the transaction starts, so they leave nothing to
  // undo.
  const QVariantList chave{TabDinamCampo(TabDinam, "CODCOLIGADA")->AsInteger(),
                           TabDinamCampo(TabDinam, "APLICACAO")->AsString(),
                           TabDinamCampo(TabDinam, "CODIGO")->AsString()};
  if (ExistsSQL(QStringLiteral("SELECT * FROM GDEFCOMPL WHERE CODCOLTABDINAM = :1 AND APLICTABDINAM = :2 AND "
                               "CODTABDINAM = :3"),
                chave))
    throw Exception(
        QStringLiteral("Não é possível excluir esta tabela dinâmica pois ela está sendo utilizada para "
                       "realizar a validação de campos complementares!"));
  // the items of the list, from the last
  const QString tabela = TabDinamCampo(TabDinam, "NOMETABELA")->AsString().trimmed().toUpper();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // Started only when none is open, and FExclusao records that it belongs to this deletion. It
  // stays open when the handler returns, because the row of the list is deleted after that;
  // AfterDelete commits it, and DesfazExclusao rolls it back on failure.
  if (!db->InTransaction()) {
    db->StartTransaction();
    FExclusao = db;
  }
  try {
    // When the item query shows this list's table, its rows are deleted one by one through that
    // query, which leaves it empty as well. Otherwise a single statement removes the GCONSIST
    // items by the key of the list.
    if (ItensDinam->Active() && tabela == FTabelaItens) {
      while (!ItensDinam->IsEmpty()) {
        ItensDinam->Last();
        ItensDinam->Delete();
      }
    } else if (tabela == QStringLiteral("GCONSIST")) {
      ExecSQLCommandDB(db,
                       QStringLiteral(
                           "DELETE FROM GCONSIST WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODTABELA = :3"),
                       chave);
    }
  } catch (...) {
    // Rethrowing after the rollback stops the deletion of the list itself; swallowing the error
    // would let the list go while its items stay.
    DesfazExclusao();
    throw;
  }
}

void TdmTabDinam::DesfazExclusao()
{
  // Null means that the transaction is not this object's or has already ended, so a second call
  // does nothing.
  if (!FExclusao)
    return;
  FExclusao->Rollback();
  FExclusao = nullptr;
  // The rollback restored rows that the open item query had already dropped; reopening reads them
  // again.
  if (ItensDinam->Active()) {
    ItensDinam->Close();
    ItensDinam->Open();
  }
}

void TdmTabDinam::ItensDinamNewRecord(TDataSet*)
{
  // Pairs of item column and list column, the same links that AbreItens puts in its WHERE. A new
  // item must carry these values or the query of its own list would not find it. CODTABELA takes
  // the list's CODIGO.
  const std::pair<const char*, const char*> copias[] = {{"CODCOLIGADA", "CODCOLIGADA"},
                                                        {"APLICACAO", "APLICACAO"},
                                                        {"CODTABELA", "CODIGO"}};
  for (const auto& c : copias)
    if (ItensTemColuna(QLatin1String(c.first)))
      TabDinamCampo(ItensDinam, c.first)->SetValue(TabDinamCampo(TabDinam, c.second)->Value());
  // "000" is provisional: ItensDinamBeforePost replaces it with the item code when the table has
  // CODCLIENTE. PODEALTERAR starts at 1 so that ItemPodeAlterar accepts the new item.
  if (ItensTemColuna(QStringLiteral("CODINTERNO")))
    TabDinamCampo(ItensDinam, "CODINTERNO")->SetAsString(QStringLiteral("000"));
  if (ItensTemColuna(QStringLiteral("PODEALTERAR")))
    TabDinamCampo(ItensDinam, "PODEALTERAR")->SetAsInteger(1);
}

void TdmTabDinam::ItensDinamBeforePost(TDataSet*)
{
  if (!ItensTemColuna(QStringLiteral("CODCLIENTE")))
    return;
  TField* codigo = TabDinamCampo(ItensDinam, "CODCLIENTE");
  const QString texto = codigo->AsString().trimmed();
  // Only a text column gets the trimmed code written back. CODINTERNO mirrors the code at each
  // post, so a value typed there does not last.
  if (codigo->DataType == ftString)
    codigo->SetAsString(texto);
  if (ItensTemColuna(QStringLiteral("CODINTERNO")))
    TabDinamCampo(ItensDinam, "CODINTERNO")->SetAsString(texto);
  // Tables not in FaixasItens accept any code. For PCODACUM (1 to 32), "32" and "007" pass, while
  // "0", "33", "A1" and an empty code throw, which stops the post.
  for (const TFaixaItens& f : FaixasItens())
    if (FTabelaItens == QLatin1String(f.Tabela)) {
      bool ok = false;
      const int n = texto.toInt(&ok);
      if (!ok || n < f.Minimo || n > f.Maximo)
        throw Exception(QString::fromUtf8(f.Mensagem));
    }
}

void TdmTabDinam::ItensDinamAfterPost(TDataSet*)
{
  // Running the query again puts a new or recoded item in its ORDER BY place.
  ItensDinam->Close();
  ItensDinam->Open();
}

// Borrows the shared TabDinam for the lists of one item table and then gives it back. SQL,
// parameter values and position are saved first, and volta restores them on every way out,
// exceptions included. That happens as soon as MostraFormItens returns, so the form must have
// finished with the data sets by then.
void TdmTabDinam::EditaItens(const QString& TabelaItens, const QString& Codigo, const QString& Sistema)
{
  const QString sistema = Sistema.isEmpty() ? CodSistema : Sistema;
  const bool estavaAberta = TabDinam->Active();
  const QString kChave = QStringLiteral("CODCOLIGADA;APLICACAO;CODIGO");
  // An invalid QVariant stands for "no position", and the Locate in the restore is then skipped.
  const QVariant posicao = estavaAberta && !TabDinam->IsEmpty() ? TabDinam->FieldValues(kChave) : QVariant();
  const QString sqlAntes = TabDinam->SQLText();
  QVariantList valoresAntes;
  for (int i = 0; estavaAberta && i < TabDinam->ParamCount(); ++i)
    valoresAntes << TabDinam->Params()->Items(i)->Value();
  FEditandoItens = true;
  struct TVolta {
    TdmTabDinam* M;
    bool Aberta;
    QString Chave;
    QVariant Pos;
    QString Sql;
    QVariantList Valores;
    ~TVolta()
    {
      M->FEditandoItens = false;
      M->ItensDinam->Close();
      M->TabDinam->Close();
      // If TabDinam was closed before the call, it is left closed.
      if (!Aberta)
        return;
      // A destructor that lets an exception out ends the program, and this one may run while
      // another exception is on its way; a failed reopening therefore stays silent.
      try {
        M->TabDinam->SetSQLText(Sql);
        for (int i = 0; i < Valores.size(); ++i)
          M->TabDinam->Params()->Items(i)->SetValue(Valores.at(i));
        M->TabDinam->Open();
        if (Pos.isValid())
          M->TabDinam->Locate(Chave, Pos);
      } catch (const Exception&) {
      }
    }
  } volta{this, estavaAberta, kChave, posicao, sqlAntes, valoresAntes};
  QString condicao = QStringLiteral(
      " ((CODCOLIGADA = 0) OR (CODCOLIGADA = :COL))  AND (APLICACAO = :APLIC)  AND "
      "(NOMETABELA = :TAB) ");
  // In the order of the parameters: COL, APLIC, TAB and, when a code was given, COD as the fourth.
  QVariantList valores{CurrentCodColigada(), sistema, TabelaItens};
  if (!Codigo.isEmpty()) {
    condicao += QStringLiteral(" AND (CODIGO = :COD) ");
    valores << Codigo;
  }
  try {
    AbreTabDinam(condicao, valores);
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Não foi possível abrir a tabela dinâmica: \"%1\"!").arg(TabelaItens));
  }
  // TabDinamAfterScroll does not open items when no list was found, so the table is opened here in
  // any case. If it is already open, the call returns at once.
  AbreItens(TabelaItens);
  if (MostraFormItens)
    MostraFormItens();
}

// Copies the current list in a transaction of its own. Database errors end here, rolled back, so
// when CopiaRegistros goes through all lists, one that fails does not undo those already copied or
// stop those that follow. Lists of company 0 are not copied.
void TdmTabDinam::CopiaLista(int Destino, bool Sobrescreve)
{
  const int origem = TabDinamCampo(TabDinam, "CODCOLIGADA")->AsInteger();
  if (origem == 0)
    return;
  const QString aplicacao = TabDinamCampo(TabDinam, "APLICACAO")->AsString();
  const QString codigo = TabDinamCampo(TabDinam, "CODIGO")->AsString();
  const QString tabela = TabDinamCampo(TabDinam, "NOMETABELA")->AsString().trimmed().toUpper();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  db->StartTransaction();
  try {
    const bool existe =
        ExistsSQLDB(db,
                    QStringLiteral("SELECT 1 FROM GDINAM WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = :3"),
                    {Destino, aplicacao, codigo});
    const QVariantList dados{TabDinamCampo(TabDinam, "FINALIDADE")->Value(),
                             TabDinamCampo(TabDinam, "DESCRICAO")->Value(), tabela};
    // A list missing in the target is inserted; an existing one is updated only with Sobrescreve.
    // Even when its row is left alone, CopiaItens still runs and adds the items that the target
    // lacks.
    if (!existe)
      ExecSQLCommandDB(db,
                       QStringLiteral("INSERT INTO GDINAM (CODCOLIGADA, APLICACAO, CODIGO, FINALIDADE, DESCRICAO, "
                                      "NOMETABELA) VALUES (:1, :2, :3, :4, :5, :6)"),
                       QVariantList{Destino, aplicacao, codigo} + dados);
    else if (Sobrescreve)
      ExecSQLCommandDB(db,
                       QStringLiteral("UPDATE GDINAM SET FINALIDADE = :1, DESCRICAO = :2, NOMETABELA = :3 WHERE "
                                      "CODCOLIGADA = :4 AND APLICACAO = :5 AND CODIGO = :6"),
                       dados + QVariantList{Destino, aplicacao, codigo});
    if (!tabela.isEmpty())
      CopiaItens(db, tabela, origem, aplicacao, codigo, Destino, Sobrescreve);
    db->Commit();
  } catch (const EDBEngineError& e) {
    TabDinamDesfaz(db);
    QString mensagem;
    // A key violation is reported only when overwriting was asked for; without it the copy is
    // rolled back with no message.
    switch (e.ErrorCode()) {
    case DbiErr::RecDeleted:
      mensagem = QStringLiteral("Este registro foi excluído ou alterado por outro usuário");
      break;
    case DbiErr::KeyViol:
      if (Sobrescreve)
        mensagem = QStringLiteral("Chave duplicada");
      break;
    case DbiErr::Locked: mensagem = QStringLiteral("Este registro está sendo alterado por outro usuário"); break;
    default: break;
    }
    if (!mensagem.isEmpty())
      MessageDlg(mensagem, mtError, mbOK);
  } catch (const Exception& e) {
    TabDinamDesfaz(db);
    MessageDlg(QStringLiteral("Erro desconhecido: \r\r%1").arg(e.Message()), mtError, mbOK);
  }
}

QStringList TdmTabDinam::ChaveItens(TDatabase* Db, const QString& Tabela, const QStringList& Colunas)
{
  QStringList chave = Db->PrimaryKeyFields(Tabela);
  if (chave.isEmpty())
    chave = TabDinamPrimeiroIndiceUnico(Db, Tabela);
  if (chave.isEmpty())
    chave = TabDinamOrdemItens(Colunas);
  // Without a key, the copy could not tell whether an item already exists in the target, so it
  // stops before writing any.
  if (chave.isEmpty())
    throw Exception(QStringLiteral("Não foi possível determinar o índice da tabela dinâmica \"%1\"!").arg(Tabela));
  return chave;
}

void TdmTabDinam::CopiaItens(TDatabase* Db, const QString& Tabela, int Origem, const QString& Aplicacao,
                             const QString& Codigo, int Destino, bool Sobrescreve)
{
  if (!TabDinamNomeTabelaValido(Tabela))
    throw Exception(QStringLiteral("Erro ao tentar abrir tabela itens: \"%1\"\r%2").arg(Tabela, QString()));
  QStringList colunas;
  {
    auto q = OpenSQLQueryDB(Db, QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(Tabela), {});
    for (int i = 0; i < q->FieldCount(); ++i)
      colunas << q->Fields(i)->FieldName.toUpper();
  }
  // Rows without a company column belong to no company in particular, so there is nothing to copy.
  if (!colunas.contains(QStringLiteral("CODCOLIGADA")))
    return;
  // These names go into the statements as columns and as parameter names, so they must meet the
  // same rule as a table name.
  for (const QString& c : colunas)
    if (!TabDinamNomeTabelaValido(c))
      throw Exception(QStringLiteral("Coluna inválida na tabela \"%1\": \"%2\"").arg(Tabela, c));
  const QStringList chave = ChaveItens(Db, Tabela, colunas);
  // The position of each key column in a row is looked up further on; a name missing from colunas
  // would give -1 there.
  for (const QString& c : chave)
    if (!colunas.contains(c))
      throw Exception(QStringLiteral("Não foi possível determinar o índice da tabela dinâmica \"%1\"!").arg(Tabela));
  // the items of the list, as the items query links them
  QStringList filtro{QStringLiteral("CODCOLIGADA = :COL")};
  QVariantList valores{Origem};
  if (colunas.contains(QStringLiteral("APLICACAO"))) {
    filtro << QStringLiteral("APLICACAO = :APLIC");
    valores << Aplicacao;
  }
  if (colunas.contains(QStringLiteral("CODTABELA"))) {
    filtro << QStringLiteral("CODTABELA = :COD");
    valores << Codigo;
  }
  // All source rows are read before any is written, since the inserts go into the same table the
  // query reads.
  QList<QVariantList> itens;
  {
    auto q = OpenSQLQueryDB(Db,
                            QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                .arg(colunas.join(QStringLiteral(", ")), Tabela, filtro.join(QStringLiteral(" AND "))),
                            valores);
    for (; !q->Eof(); q->Next()) {
      QVariantList linha;
      for (int i = 0; i < colunas.size(); ++i)
        linha << q->Fields(i)->Value();
      itens << linha;
    }
  }
  const int posColigada = colunas.indexOf(QStringLiteral("CODCOLIGADA"));
  QStringList termosChave, atribuicoes, marcas;
  for (const QString& c : chave)
    termosChave << QStringLiteral("%1 = :%1").arg(c);
  // With columns CODCOLIGADA, CODCLIENTE, DESCRICAO and the first two as the key, the update
  // becomes SET DESCRICAO = :DESCRICAO WHERE CODCOLIGADA = :CODCOLIGADA AND CODCLIENTE =
  // :CODCLIENTE. Its values are therefore passed as the remaining columns first, then the key.
  for (const QString& c : colunas) {
    marcas << QStringLiteral(":") + c;
    if (!chave.contains(c))
      atribuicoes << QStringLiteral("%1 = :%1").arg(c);
  }
  const QString sqlExiste =
      QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(Tabela, termosChave.join(QStringLiteral(" AND ")));
  const QString sqlInsere = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
  const QString sqlAltera =
      QStringLiteral("UPDATE %1 SET %2 WHERE %3")
          .arg(Tabela, atribuicoes.join(QStringLiteral(", ")), termosChave.join(QStringLiteral(" AND ")));
  for (QVariantList& linha : itens) {
    // Changed before the key values are taken, so that the lookup and the update address the
    // target's item and not the source's.
    linha[posColigada] = Destino;
    QVariantList valoresChave, valoresResto;
    for (const QString& c : chave)
      valoresChave << linha.at(colunas.indexOf(c));
    for (int i = 0; i < colunas.size(); ++i)
      if (!chave.contains(colunas.at(i)))
        valoresResto << linha.at(i);
    // An existing item is kept unless Sobrescreve is set. When every column is part of the key
    // there is nothing to assign, and an UPDATE with an empty SET would be invalid.
    if (!ExistsSQLDB(Db, sqlExiste, valoresChave))
      ExecSQLCommandDB(Db, sqlInsere, linha);
    else if (Sobrescreve && !atribuicoes.isEmpty())
      ExecSQLCommandDB(Db, sqlAltera, valoresResto + valoresChave);
  }
}

void TdmTabDinam::CopiaRegistros(int, int ColigadaDestino, bool CopiaTodos, bool Sobrescreve)
{
  if (!TabDinam->Active() || TabDinam->IsEmpty())
    return;
  TabDinam->DisableControls();
  // Enables the controls again on every exit, the early return and exceptions included.
  struct TLiga {
    TDataSet* D;
    ~TLiga() { D->EnableControls(); }
  } liga{TabDinam};
  if (!CopiaTodos) {
    CopiaLista(ColigadaDestino, Sobrescreve);
    return;
  }
  // The loop moves the cursor through all lists; the bookmark takes the user back to the starting
  // row if it still exists.
  const TBookmark pos = TabDinam->GetBookmark();
  for (TabDinam->First(); !TabDinam->Eof(); TabDinam->Next())
    CopiaLista(ColigadaDestino, Sobrescreve);
  if (TabDinam->BookmarkValid(pos))
    TabDinam->GotoBookmark(pos);
}

bool TdmTabDinam::CopiaTabelasColigada1()
{
  const int atual = CurrentCodColigada();
  // Company 1 is the source, so there is nothing to copy, and the result is false just as when the
  // user declines.
  if (atual == 1)
    return false;
  if (MessageDlg(QStringLiteral("Esta opção cria tabelas dinâmicas a partir da Coligada 1. \rConfirma execução?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  try {
    // The INSERT names no columns, so the SELECT must deliver its values in the column order of
    // GDINAM.
    ExecSQLCommand(QStringLiteral("INSERT INTO GDINAM   SELECT :COL, APLICACAO, CODIGO,  FINALIDADE, DESCRICAO, "
                                  "NOMETABELA   FROM GDINAM WHERE (CODCOLIGADA = 1) AND (APLICACAO = :APLIC)"),
                   {atual, CodSistema});
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao copiar tabela GDINAM."));
  }
  QStringList tabelas;
  try {
    // Runs after the insert and reads the current company's lists, so it also finds item tables of
    // lists that the company already had.
    ForEachSQLRecord(QStringLiteral(
                         "SELECT DISTINCT(NOMETABELA) FROM GDINAM WHERE (CODCOLIGADA = :COL) AND (APLICACAO = :APLIC)"),
                     {atual, CodSistema},
                     [&](TDataSet* D) { tabelas << D->Fields(0)->AsString().trimmed().toUpper(); });
  } catch (const Exception&) {
    throw Exception(QStringLiteral("Erro ao selecionar as tabelas em GDINAM."));
  }
  for (const QString& tabela : tabelas) {
    // One try per table: a failure is shown and the loop goes on to the next. The exception thrown
    // for an invalid name serves only to reach that message.
    try {
      if (!TabDinamNomeTabelaValido(tabela))
        throw Exception(tabela);
      auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE 0=1").arg(tabela), {});
      if (!q->FindField(QStringLiteral("CODCOLIGADA")))
        continue;
      const bool temAplic = q->FindField(QStringLiteral("APLICACAO")) != nullptr;
      QString colunas;
      if (temAplic)
        colunas += QStringLiteral("APLICACAO, ");
      if (q->FindField(QStringLiteral("CODTABELA")))
        colunas += QStringLiteral("CODTABELA, ");
      colunas += QStringLiteral("CODCLIENTE, CODINTERNO, DESCRICAO, PODEALTERAR ");
      // The same column text serves the INSERT and the SELECT, which keeps source and target
      // aligned. The four columns appended last are not tested for, so a table lacking one of them
      // ends in the error message.
      QString sql = QStringLiteral("INSERT INTO %1 (CODCOLIGADA, %2 ) SELECT :COL, %2 FROM %1").arg(tabela, colunas);
      // :COL comes first because it stands in the SELECT list, ahead of the WHERE; :APLIC is added
      // only when the table has APLICACAO.
      QVariantList valores{atual};
      if (temAplic) {
        sql += QStringLiteral(" WHERE (CODCOLIGADA = 1) AND (APLICACAO = :APLIC)");
        valores << CodSistema;
      } else {
        sql += QStringLiteral(" WHERE (CODCOLIGADA = 1)");
      }
      ExecSQLCommand(sql, valores);
    } catch (const Exception&) {
      MessageDlg(QStringLiteral("Erro ao copiar tabela dinâmica \"%1\".").arg(tabela), mtError, mbOK);
    }
  }
  // The rows were written past the open query, so it is run again to show them; this also empties
  // Finalidade.
  if (TabDinam->Active()) {
    TabDinam->Close();
    TabDinam->Open();
  }
  return true;
}
