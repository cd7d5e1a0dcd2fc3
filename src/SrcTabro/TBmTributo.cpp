/*
 * Keeps the tributes of a company in cached updates, with their default debit and credit account
 * lines and the apportionment of those lines. The free functions hold the rules of a single
 * tribute; the constructor hangs them on the events of the queries, so that edits, posts and
 * deletes run through them. A post of the tribute leads to Grava, which writes all four queries in
 * one transaction and reads the list again through Reposiciona. A delete runs in two steps:
 * ExcluiContas marks the lines as deleted before it, and QTrbAfterDelete writes everything after
 * it. The update error handlers leave their text in UltimoErro, which the save and delete methods
 * turn into the message shown, while FaseExclusao and FReabrindo tell the handlers which pass or
 * reopening is under way.
 */
#include "TBmTributo.h"
#include "QXSAtualizacaoEmFases.h"
#include "QXSCampoCalculado.h"
#include "MDContabParam.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSGeneralForms.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"

TdmTributo* dmTributo = nullptr;

namespace {

TField* TributoCampo(TDataSet* Trb, const char* Nome) { return Trb->FieldByName(QString::fromLatin1(Nome)); }

// Appends and posts one code and description pair. The description is decoded as UTF-8 because the
// lists hold accented texts such as "Código de Receita"; the codes are plain ASCII.
void TributoLinha(TClientDataSet* DataSet, const char* Codigo, const char* Descricao)
{
  DataSet->Append();
  DataSet->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromLatin1(Codigo));
  DataSet->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromUtf8(Descricao));
  DataSet->Post();
}

}  // namespace

// Runs on each change of ALIQUOTA and again before the post, since a later change of TIPO can make
// a rate wrong that was accepted when typed.
void ValidaAliquotaTributo(TDataSet* Trb)
{
  TField* aliquota = TributoCampo(Trb, "ALIQUOTA");
  const double valor = aliquota->AsFloat();
  const QChar tipo = PrimeiroCaractere(TributoCampo(Trb, "TIPO")->AsString());
  // TIPO 1 (Variavel) demands a rate of zero and TIPO 2 a rate above zero: 5 is refused with TIPO
  // 1 and accepted with TIPO 2, 0 the other way round. A negative rate is refused whatever the
  // type.
  if (valor < 0 || (valor == 0 && tipo == u'2') || (valor > 0 && tipo == u'1')) {
    aliquota->FocusControl();
    throw Exception(aliquota->DisplayName() + QStringLiteral(" inválida !"));
  }
}

// Applies only when the rate is looked for in the project (code R, "Projeto" in
// PreencheOpcoesAliquota); the other sources pass unchecked.
void ValidaBuscaAliquotaTributo(TDataSet* Trb)
{
  if (PrimeiroCaractere(TributoCampo(Trb, "ACHARALIQUOTA")->AsString()) != u'R')
    return;
  // Only the first three letters count, and their case matters: "ISS" and "ISSRF" pass, "PIS" and
  // "iss" are refused.
  if (!(TributoCampo(Trb, "CODTRB")->AsString().left(3) == QStringLiteral("ISS")))
    throw Exception(QStringLiteral("Só se deve buscar a Alíquota no Projeto se a Sigla do Tributo for ISS. "));
}

// Demands a fiscal type and then refuses the change when the tribute already has financial
// entries. The entries are looked up by company and CODTRB, so both must be filled in the record.
void ValidaTipoTributoFiscal(TDataSet* Trb)
{
  ValidaCampoObrigatorio(TributoCampo(Trb, "TIPOTRIBFISC"));
  if (TributoTemLancamentos(TributoCampo(Trb, "CODCOLIGADA")->AsInteger(), TributoCampo(Trb, "CODTRB")->AsString()))
    throw Exception(
        QStringLiteral("           Tipo do Tributo não pode ser alterado!\r Já existem Lançamentos "
                       "Financeiros vinculados a este Tributo."));
}

// Clears rate and factor when the tribute becomes TIPO 1, which accepts no rate but zero. For
// other types the values stay, and a rate still at zero is caught before the post.
void AjustaTipoAliquotaTributo(TDataSet* Trb)
{
  if (PrimeiroCaractere(TributoCampo(Trb, "TIPO")->AsString()) != u'1')
    return;
  TributoCampo(Trb, "ALIQUOTA")->SetAsFloat(0);
  TributoCampo(Trb, "FATOR")->SetAsFloat(0);
}

// Called from BeforePost: an exception here stops the post, so Grava does not run and nothing is
// written. CODTRB is checked first because the rule on the rate source reads its first letters.
void ValidaTributoAntesGravar(TDataSet* Trb)
{
  ValidaCampoObrigatorio(TributoCampo(Trb, "CODTRB"));
  ValidaAliquotaTributo(Trb);
  ValidaBuscaAliquotaTributo(Trb);
  // An empty minimum is stored as 0 rather than refused, unlike the required fields around it.
  if (TributoCampo(Trb, "VALORMINIMOGUIA")->IsNull())
    TributoCampo(Trb, "VALORMINIMOGUIA")->SetAsFloat(0);
  ValidaCampoObrigatorio(TributoCampo(Trb, "ACHARALIQUOTA"));
  ValidaCampoObrigatorio(TributoCampo(Trb, "INCIDENCIA"));
}

// Fills the defaults of a new tribute. They agree with the rules above: TIPO 1 goes with a rate of
// 0, so a new record does not start with a refused rate.
void IniciaTributo(TDataSet* Trb, int CodColigada, bool Portugal)
{
  TributoCampo(Trb, "CODCOLIGADA")->SetAsInteger(CodColigada);
  TributoCampo(Trb, "ABRANGENCIA")->SetAsString(QStringLiteral("F"));
  TributoCampo(Trb, "APURACAO")->SetAsString(QStringLiteral("M"));
  TributoCampo(Trb, "TIPO")->SetAsString(QStringLiteral("1"));
  TributoCampo(Trb, "BASECALCULO")->SetAsString(QStringLiteral("1"));
  for (const char* c : {"ALIQUOTA", "FATOR", "VALORMINIMOGUIA"})
    TributoCampo(Trb, c)->SetAsFloat(0);
  // Code 40 is the IVA entry of the Portuguese list in PreencheTiposTributoFiscal; the two must
  // keep the same code. Outside Portugal the type is left for the user to choose.
  if (Portugal)
    TributoCampo(Trb, "TIPOTRIBFISC")->SetAsString(QStringLiteral("40"));
}

// Ties a new account line to the current tribute. Tipo is 1 for a debit and 2 for a credit, the
// same values by which the two line queries select their rows from DTRBCONT.
void IniciaLinhaContaTributo(TDataSet* Linha, TDataSet* Trb, int Tipo)
{
  const int coligada = TributoCampo(Trb, "CODCOLIGADA")->AsInteger();
  Linha->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
  Linha->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  Linha->FieldByName(QStringLiteral("CODTRB"))->SetAsString(TributoCampo(Trb, "CODTRB")->AsString());
  // The number is drawn per company as soon as the line is created, so apportionment rows can
  // refer to the line before anything is saved. A line that is cancelled afterwards has already
  // drawn its number.
  Linha->FieldByName(QStringLiteral("IDTRBCONT"))
      ->SetAsInteger(QXSAutoInc()->NextValueFor(coligada, QStringLiteral("D"), QStringLiteral("IDTRBCONT")));
}

QString DescricaoTipoTributo(const QString& Tipo)
{
  return PrimeiroCaractere(Tipo) == u'1' ? QStringLiteral("Variavel") : QStringLiteral("Fixo");
}

// Replaces the whole list of rate sources. The codes are what ACHARALIQUOTA stores, one character
// each to fit the CODIGO field; the code R is also tested in ValidaBuscaAliquotaTributo.
void PreencheOpcoesAliquota(TClientDataSet* DataSet)
{
  DataSet->EmptyDataSet();
  const char* opcoes[][2] = {{"P", "Produto"},
                             {"T", "Tributo"},
                             {"C", "Tipo Movimento"},
                             {"E", "Estado"},
                             {"F", "Tipo Prod P/Filial"},
                             {"N", "Natureza"},
                             {"I", "INSS/PJ - Fornecedor"},
                             {"D", "Código de Receita"},
                             {"R", "Projeto"}};
  for (const auto& o : opcoes)
    TributoLinha(DataSet, o[0], o[1]);
}

// Replaces the list of fiscal types with the one of the country. The rows are appended in the
// order written here, which is not the order of the codes, and code 6 ("Outros") exists in both
// lists.
void PreencheTiposTributoFiscal(TClientDataSet* DataSet, bool Portugal)
{
  DataSet->EmptyDataSet();
  if (Portugal) {
    TributoLinha(DataSet, "40", "IVA");
    TributoLinha(DataSet, "6", "Outros");
    return;
  }
  const char* tipos[][2] = {{"1", "ICMS"},
                            {"4", "ICMS / ST"},
                            {"2", "IPI"},
                            {"5", "IRRF"},
                            {"22", "IRRF PJ"},
                            {"7", "IRPJ"},
                            {"9", "CSLL"},
                            {"16", "INSS"},
                            {"10", "PIS/PASEP"},
                            {"11", "COFINS"},
                            {"18", "CSLL-RF"},
                            {"19", "PIS-RF"},
                            {"20", "COFINS-RF"},
                            {"21", "Contrib. Social RF"},
                            {"3", "ISS"},
                            {"14", "ISS ST Contratante"},
                            {"15", "ISS ST SubContratante"},
                            {"12", "CPMF"},
                            {"13", "ITR"},
                            {"8", "IOF"},
                            {"23", "PIS Importação"},
                            {"24", "COFINS Importação"},
                            {"6", "Outros"},
                            {"25", "ICMS / ST Complementar"},
                            {"26", "COSIRF"}};
  for (const auto& t : tipos)
    TributoLinha(DataSet, t[0], t[1]);
}

namespace {

// The columns written by the generated commands. A column of DTRBCONT or DTRBRAT that is not named
// in these arrays is not saved, even though the SELECT * of the queries reads it.
const char* const TributoColunasLinha[] = {"CODCOLIGADA",     "IDTRBCONT", "TIPO",      "PERCENTUAL",     "CODFILIAL",
                                           "CODDEPARTAMENTO", "CODCCUSTO", "CODHISTP",  "COMPLHISTORICO", "CODTRB",
                                           "CODCOLCONTA",     "CODCONTA",  "CLASSCONTA"};
const char* const TributoColunasRateio[] = {"CODCOLIGADA", "IDTRBCONT",      "TIPO",        "CODTRB",    "CODCOLCONTA",
                                            "CODCONTA",    "CODCOLCONTAGER", "CODCONTAGER", "PERCENTUAL"};

// Builds the three commands of an update object from a column list and a key. Each name serves
// both as column and as parameter, so it must match the field name in the query.
template <size_t N> void TributoComandos(TUpdateSQL* U, const char* Tabela, const char* const (&Colunas)[N],
                                         std::initializer_list<const char*> Chave)
{
  QStringList cols, params, sets, onde;
  for (const char* c : Colunas) {
    cols << QString::fromLatin1(c);
    params << QStringLiteral(":") + QString::fromLatin1(c);
    // Key columns are set too, so a changed key is written: for DTRBRAT this gives "CODCONTAGER =
    // :CODCONTAGER" in the SET part.
    sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c));
  }
  // The row is found by the key it had when read: {"CODCOLIGADA", "IDTRBCONT"} becomes
  // "CODCOLIGADA = :OLD_CODCOLIGADA AND IDTRBCONT = :OLD_IDTRBCONT". With the new values, a row
  // whose key was edited would not be found.
  for (const char* c : Chave)
    onde << QStringLiteral("%1 = :OLD_%1").arg(QLatin1String(c));
  const QString tabela = QString::fromLatin1(Tabela);
  U->InsertSQL = {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(tabela, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")))};
  U->ModifySQL = {QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")))};
  U->DeleteSQL = {QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, onde.join(QStringLiteral(" AND ")))};
}

// Creates a query whose posts and deletes stay in the cache until ApplyUpdates. Grava and
// QTrbAfterDelete depend on this to write the tribute and its lines together.
TQXSQuery* TributoConsulta(QObject* Owner, const char* Nome, const QString& SQL)
{
  auto* q = new TQXSQuery(Owner);
  q->SetName(QString::fromLatin1(Nome));
  q->DatabaseName = DefaultDatabaseName;
  q->SetSQLText(SQL);
  q->RequestLive = true;
  q->UpdateMode = upWhereKeyOnly;
  q->SetCachedUpdates(true);
  return q;
}

void TributoCampoCalculado(TDataSet* D, const char* Nome, int Tamanho)
{
  CriaCampoCalculado(D, QString::fromLatin1(Nome), Tamanho);
}

// Returns the message of the database error and hands its code back through Codigo, for the update
// error handlers to choose their text by.
QString TributoErroBanco(const std::exception& E, int& Codigo)
{
  QString msg;
  Codigo = BDEErrorCode(E, msg);
  return msg;
}

}  // namespace

TdmTributo::TdmTributo(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTributo"));
  OpcoesAliquota = new TClientDataSet(this);
  OpcoesAliquota->setObjectName(QStringLiteral("cdsOpcoesAliquota"));
  OpcoesAliquota->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 1);
  OpcoesAliquota->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 30);
  OpcoesAliquota->CreateDataSet();
  // Loaded before QTrb exists because the calculated field LOOKPROCURARALIQUOTA looks its text up
  // in this list. TiposTributo is only created here; it stays empty until CarregaTiposTributo is
  // called.
  CarregaOpcoesAliquota();
  TiposTributo = new TClientDataSet(this);
  TiposTributo->setObjectName(QStringLiteral("cdsTiposTributo"));
  TiposTributo->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 2);
  TiposTributo->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 30);
  TiposTributo->CreateDataSet();

  QTrb = TributoConsulta(this, "QTrb",
                         QStringLiteral("SELECT * FROM DTRIBUTO WHERE CODCOLIGADA = :CODCOLIGADA ORDER BY CODTRB"));
  TributoCampoCalculado(QTrb, "DescricaoTipo", 15);
  TributoCampoCalculado(QTrb, "DescrAbrangencia", 15);
  TributoCampoCalculado(QTrb, "LOOKPROCURARALIQUOTA", 30);
  // Turns the stored codes into texts for display. An ABRANGENCIA other than F, E or M gives an
  // empty text, and so does an ACHARALIQUOTA code that is not in the current list of options.
  QTrb->OnCalcFields = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("DescricaoTipo"))
        ->SetAsString(DescricaoTipoTributo(D->FieldByName(QStringLiteral("TIPO"))->AsString()));
    const QString abr = D->FieldByName(QStringLiteral("ABRANGENCIA"))->AsString();
    D->FieldByName(QStringLiteral("DescrAbrangencia"))
        ->SetAsString(abr == QLatin1String("F")   ? QStringLiteral("Federal")
                      : abr == QLatin1String("E") ? QStringLiteral("Estadual")
                      : abr == QLatin1String("M") ? QStringLiteral("Municipal")
                                                  : QString());
    const QVariant fonte =
        OpcoesAliquota->Lookup(QStringLiteral("CODIGO"), D->FieldByName(QStringLiteral("ACHARALIQUOTA"))->AsString(),
                               QStringLiteral("DESCRICAO"));
    D->FieldByName(QStringLiteral("LOOKPROCURARALIQUOTA"))->SetAsString(fonte.toString());
  };
  QTrb->AfterOpen = [this](TDataSet* D) { QTrbAfterOpen(D); };
  QTrb->OnNewRecord = [](TDataSet* D) { IniciaTributo(D, CurrentCodColigada(), PlenorbQX()->IsPortugal()); };
  QTrb->BeforePost = [](TDataSet* D) { ValidaTributoAntesGravar(D); };
  // AfterPost runs when the record is already in the cache, so the save starts from a complete
  // tribute.
  QTrb->AfterPost = [this](TDataSet*) { Grava(); };
  QTrb->AfterScroll = [this](TDataSet*) { QTrbAfterScroll(); };
  QTrb->AfterCancel = [this](TDataSet*) { QTrbAfterCancel(); };
  // The lines go before the tribute itself: once it is deleted, QTrb stands on another record and
  // its key can no longer be read to find them.
  QTrb->BeforeDelete = [this](TDataSet*) { ExcluiContas(); };
  QTrb->AfterDelete = [this](TDataSet*) { QTrbAfterDelete(); };
  // Gives the known database errors a text for the user, in UltimoErro, and aborts the update. The
  // same code 9733 reads differently for a delete than for a change.
  QTrb->OnUpdateError = [this](TDataSet* D, EDatabaseError& E, TUpdateKind Kind, TUpdateAction& Action) {
    int codigo = 0;
    TributoErroBanco(E, codigo);
    TField* cod = D->FieldByName(QStringLiteral("CODTRB"));
    if (Kind == ukDelete) {
      if (codigo != 9733)
        return;
      UltimoErro =
          QStringLiteral("Este Tributo está sendo referenciado em outras tabelaso mesmo näo pode ser excluído ! ");
    } else if (codigo == 9729) {
      UltimoErro = QStringLiteral("%1  %2  já existente !").arg(cod->DisplayName(), cod->DisplayText());
    } else if (codigo == 9733) {
      UltimoErro =
          QStringLiteral("Este Tributo está sendo referenciado em outras tabelas\ro mesmo näo pode ser alterado!");
    } else if (codigo == 9734) {
      UltimoErro = QStringLiteral("Este Tributo está sendo utilizado. \rSeu ") + cod->DisplayName() +
                   QStringLiteral(" não pode ser alterado.");
    } else {
      // For other codes UltimoErro stays empty, which makes Grava and QTrbAfterDelete report the
      // message of the database itself.
      return;
    }
    cod->FocusControl();
    Action = uaAbort;
  };

  // Debit and credit lines share one table and one statement; only the TIPO put in for %1 differs,
  // 1 for debits and 2 for credits.
  const QString linhas = QStringLiteral(
      "SELECT * FROM DTRBCONT WHERE CODCOLIGADA = :CODCOLIGADA AND CODTRB = :CODTRB AND TIPO = %1 ORDER BY IDTRBCONT");
  QTrbContDeb = TributoConsulta(this, "QTrbContDeb", linhas.arg(1));
  QTrbContCred = TributoConsulta(this, "QTrbContCred", linhas.arg(2));
  QTrbContRat =
      TributoConsulta(this, "QTrbContRat",
                      QStringLiteral(
                          "SELECT * FROM DTRBRAT WHERE CODCOLIGADA = :CODCOLIGADA AND CODTRB = :CODTRB ORDER BY "
                          "IDTRBCONT, CODCOLCONTAGER, CODCONTAGER"));
  UpdTrbContDeb = new TUpdateSQL(this);
  UpdTrbContCred = new TUpdateSQL(this);
  UpdTrbContRat = new TUpdateSQL(this);
  TributoComandos(UpdTrbContDeb, "DTRBCONT", TributoColunasLinha, {"CODCOLIGADA", "IDTRBCONT"});
  TributoComandos(UpdTrbContCred, "DTRBCONT", TributoColunasLinha, {"CODCOLIGADA", "IDTRBCONT"});
  TributoComandos(UpdTrbContRat, "DTRBRAT", TributoColunasRateio,
                  {"CODCOLIGADA", "IDTRBCONT", "CODCOLCONTAGER", "CODCONTAGER"});
  QTrbContDeb->SetUpdateObject(UpdTrbContDeb);
  QTrbContCred->SetUpdateObject(UpdTrbContCred);
  QTrbContRat->SetUpdateObject(UpdTrbContRat);

  for (TQXSQuery* q : {QTrbContDeb, QTrbContCred}) {
    // Must agree with the TIPO in the SELECT of each query: a debit line created with 2 would turn
    // up among the credits after the next reading.
    const int tipo = q == QTrbContDeb ? 1 : 2;
    TributoCampoCalculado(q, "DESCCONTA", 60);
    // the accounting tables may be missing: looked for once per open, not per record
    q->BeforeOpen = [this](TDataSet* D) {
      FTemConta = ExisteTabela(static_cast<TQXSQuery*>(D)->Database(), QStringLiteral("CCONTA"));
    };
    q->OnCalcFields = [this](TDataSet* D) {
      if (!FTemConta)
        return;
      // A line without a company for its account is looked up in the current company.
      TField* col = D->FieldByName(QStringLiteral("CODCOLCONTA"));
      D->FieldByName(QStringLiteral("DESCCONTA"))
          ->SetAsString(GetCampoContaContabil(col->IsNull() ? CurrentCodColigada() : col->AsInteger(),
                                              D->FieldByName(QStringLiteral("CODCONTA"))->AsString(),
                                              QStringLiteral("DESCRICAO")));
    };
    q->OnNewRecord = [this, tipo](TDataSet* D) { IniciaLinhaContaTributo(D, QTrb, tipo); };
    // Deleting a line also deletes its apportionment. The filter comes first: without it the loop
    // would empty the apportionment of the whole tribute. With QTrbContRat closed there is nothing
    // to walk through, so whoever deletes lines has to open it beforehand, as ExcluiContas does.
    q->BeforeDelete = [this](TDataSet* D) {
      FiltraRateioConta(D);
      if (!QTrbContRat->Active())
        return;
      QTrbContRat->First();
      while (!QTrbContRat->IsEmpty())
        QTrbContRat->Delete();
    };
    q->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { LinhaUpdateRecord(D, K, A); };
    // Unlike the handler of QTrb, this one sets a text for every error and aborts, so a failed
    // line always reaches the user through UltimoErro.
    q->OnUpdateError = [this, tipo](TDataSet* D, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
      int codigo = 0;
      const QString msg = TributoErroBanco(E, codigo);
      if (codigo == 9729)
        UltimoErro = (tipo == 1 ? QStringLiteral("Existe mais de um débito default com a conta contábil ")
                                : QStringLiteral("Existe mais de um crédito default com a conta contábil ")) +
                     QStringLiteral("\" ") + D->FieldByName(QStringLiteral("CODCONTA"))->AsString() +
                     QStringLiteral("\".");
      else
        UltimoErro = QStringLiteral("Erro inesperado. ") + msg;
      Action = uaAbort;
    };
  }
  TributoCampoCalculado(QTrbContRat, "REDUZIDO", 40);
  // Looked for at each open, like the accounting table of the lines; without it REDUZIDO stays
  // empty.
  QTrbContRat->BeforeOpen = [this](TDataSet* D) {
    FTemGerencial = ExisteTabela(static_cast<TQXSQuery*>(D)->Database(), QStringLiteral("CGERENCIA"));
  };
  QTrbContRat->OnCalcFields = [this](TDataSet* D) {
    if (!FTemGerencial)
      return;
    TField* col = D->FieldByName(QStringLiteral("CODCOLCONTAGER"));
    D->FieldByName(QStringLiteral("REDUZIDO"))
        ->SetAsString(GetCampoContaGerencial(col->IsNull() ? CurrentCodColigada() : col->AsInteger(),
                                             D->FieldByName(QStringLiteral("CODCONTAGER"))->AsString(),
                                             QStringLiteral("REDUZIDO")));
  };
  // Only company and tribute are filled here. The row's TIPO and IDTRBCONT, by which
  // FiltraRateioConta finds it, are not set by this handler.
  QTrbContRat->OnNewRecord = [this](TDataSet* D) {
    D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetValue(QTrb->FieldByName(QStringLiteral("CODCOLIGADA"))->Value());
    D->FieldByName(QStringLiteral("CODTRB"))->SetValue(QTrb->FieldByName(QStringLiteral("CODTRB"))->Value());
  };
  QTrbContRat->OnUpdateRecord = [this](TDataSet* D, TUpdateKind K, TUpdateAction& A) { LinhaUpdateRecord(D, K, A); };
  QTrbContRat->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
    int codigo = 0;
    const QString msg = TributoErroBanco(E, codigo);
    if (codigo == 9729)
      UltimoErro = QStringLiteral("Lançamento de rateio da nota com chave repetida.");
    else if (codigo == 10255 || codigo == 10259)
      UltimoErro = QStringLiteral("Este registro foi alterado por outro usuário.");
    else
      UltimoErro = QStringLiteral("Ocorreu um erro inesperado no acesso ao banco de dados.\n\r Erro : ") +
                   QString::number(codigo) + QStringLiteral(". ") + msg;
    Action = uaAbort;
  };
  dmTributo = this;
}

TdmTributo::~TdmTributo()
{
  // The global pointer is cleared only when it still points to this module; if another one has
  // been created since, its pointer is kept.
  if (dmTributo == this)
    dmTributo = nullptr;
}

void TdmTributo::CarregaTiposTributo() { PreencheTiposTributoFiscal(TiposTributo, PlenorbQX()->IsPortugal()); }

// Runs after each opening, so also after the reopening in Reposiciona. The labels matter beyond
// the grids, as the validation and error texts are built from DisplayName.
void TdmTributo::QTrbAfterOpen(TDataSet* D)
{
  const struct {
    const char* Nome;
    const char* Rotulo;
  } rotulos[] = {{"CODCOLIGADA", "Coligada"},
                 {"CODTRB", "Sigla "},
                 {"DESCRICAO", "Descrição"},
                 {"ACHARALIQUOTA", "Buscar Alíquota"},
                 {"INCIDENCIA", "Incidência"},
                 {"TIPO", "Tipo"},
                 {"ABRANGENCIA", "Abrangência"},
                 {"APURACAO", "Apuração"},
                 {"CODRECEITA", "Cod. Receita"},
                 {"FATOR", "Fator"},
                 {"TIPOTRIBFISC", "Tipo Tributo"},
                 {"ALIQUOTA", "Alíquota"},
                 {"VALORMINIMOGUIA", "Valor Mínimo Guia"},
                 {"DescricaoTipo", "Tipo"},
                 {"DescrAbrangencia", "Abrangência"},
                 {"LOOKPROCURARALIQUOTA", "Buscar Aliquota em"}};
  // A column absent from the result is skipped here without error.
  for (const auto& r : rotulos)
    if (TField* f = D->FindField(QString::fromLatin1(r.Nome)))
      f->DisplayLabel = QString::fromUtf8(r.Rotulo);
  D->FieldByName(QStringLiteral("ALIQUOTA"))->OnChange = [](TField* F) { ValidaAliquotaTributo(F->DataSet()); };
  // The rate is zeroed first. TIPO already holds its new value at that point, so the zero passes
  // the check that the change of ALIQUOTA sets off.
  D->FieldByName(QStringLiteral("TIPO"))->OnChange = [](TField* F) {
    AjustaTipoAliquotaTributo(F->DataSet());
    ValidaBuscaAliquotaTributo(F->DataSet());
  };
  D->FieldByName(QStringLiteral("ACHARALIQUOTA"))->OnChange = [](TField* F) {
    ValidaBuscaAliquotaTributo(F->DataSet());
  };
  // Checked only while an existing tribute is edited. On insertion IniciaTributo itself may set
  // the field, and the question about existing entries does not arise.
  D->FieldByName(QStringLiteral("TIPOTRIBFISC"))->OnChange = [](TField* F) {
    if (F->DataSet()->State() == dsEdit)
      ValidaTipoTributoFiscal(F->DataSet());
  };
}

void TdmTributo::SetParamColigada(TQXSQuery* Query)
{
  Query->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
}

// Binds a line query to the current tribute. With the list closed or empty, the current company
// and an empty code are used, so the parameters are set in either case.
void TdmTributo::SetParamsTributo(TQXSQuery* Query)
{
  const bool tem = QTrb->Active() && !QTrb->IsEmpty();
  Query->ParamByName(QStringLiteral("CODCOLIGADA"))
      ->SetAsInteger(tem ? QTrb->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger() : CurrentCodColigada());
  Query->ParamByName(QStringLiteral("CODTRB"))
      ->SetAsString(tem ? QTrb->FieldByName(QStringLiteral("CODTRB"))->AsString() : QString());
}

// Makes the lines follow the current tribute. Only queries already open are read again; a closed
// one stays closed until something else opens it.
void TdmTributo::QTrbAfterScroll()
{
  // While Reposiciona runs, the cursor passes through records that do not matter, and a tribute
  // being inserted has no stored lines to read.
  if (FReabrindo || QTrb->State() == dsInsert)
    return;
  for (TQXSQuery* q : {QTrbContDeb, QTrbContCred, QTrbContRat}) {
    if (!q->Active())
      continue;
    q->Close();
    SetParamsTributo(q);
    q->Open();
  }
}

// Shows only the apportionment of one line. A debit line with IDTRBCONT 57 gives "TIPO = 1 AND
// IDTRBCONT = 57". Does nothing while the apportionment is closed.
void TdmTributo::FiltraRateioConta(TDataSet* Linha)
{
  if (!QTrbContRat->Active())
    return;
  QTrbContRat->SetFilter(QStringLiteral("TIPO = ") + Linha->FieldByName(QStringLiteral("TIPO"))->AsString() +
                         QStringLiteral(" AND IDTRBCONT = ") +
                         Linha->FieldByName(QStringLiteral("IDTRBCONT"))->AsString());
  QTrbContRat->SetFiltered(true);
}

// Passes the current phase on with each cached row of the lines, which lets Grava call
// ApplyUpdates twice on the same query, once for deletions and once for the rest.
void TdmTributo::LinhaUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction)
{
  AplicaAtualizacaoNaFase(D, UpdateKind, FaseExclusao, UpdateAction);
}

// Looks at the lines and their apportionment only; pending changes of the tribute itself are not
// counted.
bool TdmTributo::LinhasPendentes() const
{
  for (TQXSQuery* q : {QTrbContDeb, QTrbContCred, QTrbContRat})
    if (q->Active() && q->UpdatesPending())
      return true;
  return false;
}

// Calls must come in pairs, since a dataset counts its DisableControls: a path that leaves without
// the matching call keeps the screens frozen. That is why the error branches of Grava and
// QTrbAfterDelete call it too.
void TdmTributo::ControlesDesligados(bool Desliga)
{
  for (TQXSQuery* q : {QTrb, QTrbContDeb, QTrbContCred, QTrbContRat}) {
    if (Desliga)
      q->DisableControls();
    else
      q->EnableControls();
  }
}

// Writes the tribute and its lines in one transaction, so either all of them are stored or none.
void TdmTributo::Grava()
{
  UltimoErro.clear();
  ControlesDesligados(true);
  // The filter shows the apportionment of a single line; it is lifted so that the save works on
  // that of the whole tribute, and its former state is put back at the end or on error.
  const bool filtrado = QTrbContRat->Filtered();
  QTrbContRat->SetFiltered(false);
  // Read now because Reposiciona closes QTrb, and the key is needed afterwards to find the tribute
  // again.
  const int coligada = QTrb->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const QString codigo = QTrb->FieldByName(QStringLiteral("CODTRB"))->AsString();
  TDatabase* db = QTrb->Database();
  try {
    db->StartTransaction();
    try {
      // The tribute goes first, so that a new one is already stored when the lines that carry its
      // CODTRB are written.
      QTrb->ApplyUpdates();
      // deletions first, apportionment before its lines; then the rest, lines before their apportionment
      FaseExclusao = true;
      for (TQXSQuery* q : {QTrbContRat, QTrbContCred, QTrbContDeb})
        if (q->Active())
          q->ApplyUpdates();
      FaseExclusao = false;
      for (TQXSQuery* q : {QTrbContCred, QTrbContDeb, QTrbContRat})
        if (q->Active())
          q->ApplyUpdates();
      db->Commit();
    } catch (...) {
      // The deletion pass is switched off here as well, or it would stay on after a failure in the
      // middle of it.
      FaseExclusao = false;
      if (db->InTransaction())
        db->Rollback();
      throw;
    }
  } catch (const EAbort&) {
    // EAbort is a silent exception, so the text left by the update error handler is shown here
    // before the abort is passed on.
    QTrbContRat->SetFiltered(filtrado);
    ControlesDesligados(false);
    if (!UltimoErro.isEmpty())
      ShowMessage(UltimoErro);
    throw;
  } catch (const Exception& e) {
    QTrbContRat->SetFiltered(filtrado);
    ControlesDesligados(false);
    if (!UltimoErro.isEmpty())
      throw Exception(UltimoErro);
    throw Exception(QStringLiteral("Erro atualizando Tributo .\r") + e.Message());
  }
  // The caches are cleared only after the database commit. After a failed save they are still
  // pending, so the changes are not lost.
  QTrb->CommitUpdates();
  if (QTrbContCred->Active())
    for (TQXSQuery* q : {QTrbContDeb, QTrbContCred, QTrbContRat})
      if (q->Active())
        q->CommitUpdates();
  ControlesDesligados(false);
  Reposiciona(coligada, codigo);
  QTrbContRat->SetFiltered(filtrado);
}

// Reads the list again and stands on the given tribute. When it no longer exists, Locate finds
// nothing and the list stays where the opening left it.
void TdmTributo::Reposiciona(int CodColigada, const QString& CodTrb)
{
  // Keeps the scroll and cancel handlers quiet while the list is closed, opened and searched. The
  // lines are then read once, for the final record, by the direct call at the end.
  FReabrindo = true;
  try {
    QTrb->Close();
    SetParamColigada(QTrb);
    QTrb->Open();
    QTrb->Locate(QStringLiteral("CODCOLIGADA;CODTRB"), QVariantList{CodColigada, CodTrb});
  } catch (...) {
    FReabrindo = false;
    throw;
  }
  FReabrindo = false;
  QTrbAfterScroll();
}

// Marks the lines of the tribute as deleted in the cache; the database is not touched until
// QTrbAfterDelete. An exception here also stops the delete of the tribute.
void TdmTributo::ExcluiContas()
{
  UltimoErro.clear();
  // a tribute deleted from the list: its lines are read for the delete, so that none is left behind
  for (TQXSQuery* q : {QTrbContDeb, QTrbContCred, QTrbContRat})
    if (!q->Active()) {
      SetParamsTributo(q);
      ActivateDataSets({q});
      // Remembered so that LiberaAbertasExclusao closes only what was opened for this delete and
      // leaves the queries of an open form alone.
      FAbertasExclusao << q;
    }
  try {
    // The apportionment is not in this loop because the BeforeDelete of each line removes its own
    // rows.
    for (TQXSQuery* q : {QTrbContDeb, QTrbContCred}) {
      if (!q->Active())
        continue;
      q->First();
      while (!q->IsEmpty())
        q->Delete();
    }
  } catch (const EAbort&) {
    // EAbort is caught apart and passed on unchanged; the next handler would turn the silent abort
    // into an error message.
    LiberaAbertasExclusao();
    throw;
  } catch (const Exception&) {
    LiberaAbertasExclusao();
    throw Exception(UltimoErro.isEmpty() ? QStringLiteral("Erro durante a exclusão Defaults Contábeis do Tributo !")
                                         : UltimoErro);
  }
}

// Writes the delete of the tribute and its lines in one transaction. FaseExclusao is on
// throughout, so that the deletions of the lines are the ones written.
void TdmTributo::QTrbAfterDelete()
{
  QTrbContRat->SetFiltered(false);
  ControlesDesligados(true);
  FaseExclusao = true;
  UltimoErro.clear();
  TDatabase* db = QTrb->Database();
  try {
    db->StartTransaction();
    // Dependents before what they depend on: apportionment, then lines, and the tribute last. In
    // the reverse order a reference from a remaining row could refuse the delete.
    for (TQXSQuery* q : {QTrbContRat, QTrbContDeb, QTrbContCred, QTrb})
      if (q->Active() && q->UpdatesPending())
        q->ApplyUpdates();
    db->Commit();
    for (TQXSQuery* q : {QTrbContRat, QTrbContDeb, QTrbContCred, QTrb})
      if (q->Active() && q->UpdatesPending())
        q->CommitUpdates();
  } catch (const Exception& e) {
    if (db->InTransaction())
      db->Rollback();
    // the tribute and its lines come back as they are stored
    for (TQXSQuery* q : {QTrbContRat, QTrbContDeb, QTrbContCred, QTrb})
      if (q->Active() && q->UpdatesPending())
        q->CancelUpdates();
    LiberaAbertasExclusao();
    FaseExclusao = false;
    ControlesDesligados(false);
    QTrbContRat->SetFiltered(true);
    // A known error, or an abort without text, is shown here and ends in a silent Abort. Anything
    // else goes up as an exception with the message of the database.
    if (!UltimoErro.isEmpty() || dynamic_cast<const EAbort*>(&e)) {
      ShowMessage(UltimoErro.isEmpty() ? QStringLiteral("Erro Excluindo Tributo.") : UltimoErro);
      Abort();
    }
    throw Exception(QStringLiteral("Erro Excluindo Tributo.\r") + e.Message());
  }
  FaseExclusao = false;
  ControlesDesligados(false);
  QTrbContRat->SetFiltered(true);
  LiberaAbertasExclusao();
}

// Closes the queries that ExcluiContas opened. It is called on success and on failure alike, and
// with an empty list does nothing.
void TdmTributo::LiberaAbertasExclusao()
{
  const QList<TDataSet*> abertas = FAbertasExclusao;
  // Emptied before the closing, so the list is already clean for the next delete even if the
  // closing raises an error.
  FAbertasExclusao.clear();
  if (!abertas.isEmpty())
    DeactivateDataSets(abertas);
}

// Cancelling the tribute also drops the pending changes of its lines, then everything is read
// again as stored. With an empty list the current company is used and no tribute is looked for by
// code.
void TdmTributo::QTrbAfterCancel()
{
  // A cancel that happens inside Reposiciona must not start another reopening.
  if (FReabrindo)
    return;
  const int coligada =
      QTrb->IsEmpty() ? CurrentCodColigada() : QTrb->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const QString codigo = QTrb->IsEmpty() ? QString() : QTrb->FieldByName(QStringLiteral("CODTRB"))->AsString();
  for (TQXSQuery* q : {QTrbContDeb, QTrbContCred, QTrbContRat, QTrb})
    if (q->Active() && q->UpdatesPending())
      q->CancelUpdates();
  Reposiciona(coligada, codigo);
}

void TdmTributo::CarregaOpcoesAliquota() { PreencheOpcoesAliquota(OpcoesAliquota); }

// Replaces the standard options with the given ones, each as "code;description": "P;Produto" gives
// code P and text Produto. Without a semicolon the whole entry is the code and the description is
// empty; a third part is ignored.
void TdmTributo::CarregaOpcoesAliquota(const QStringList& Opcoes)
{
  OpcoesAliquota->EmptyDataSet();
  for (const QString& o : Opcoes) {
    // An entry without a code, such as ";Produto", is skipped, as ACHARALIQUOTA would have nothing
    // to store for it.
    const QString codigo = o.section(u';', 0, 0);
    if (codigo.isEmpty())
      continue;
    OpcoesAliquota->Append();
    OpcoesAliquota->FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
    OpcoesAliquota->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(o.section(u';', 1, 1));
    OpcoesAliquota->Post();
  }
}

// With prefix "Tributo", code "ISS" and description "Serviços" the title is "Tributo : ISS -
// Serviços".
QString TdmTributo::Titulo(const QString& Prefixo, TDataSet* Trb)
{
  return Prefixo + QStringLiteral(" : ") + TributoCampo(Trb, "CODTRB")->AsString() + QStringLiteral(" - ") +
         TributoCampo(Trb, "DESCRICAO")->AsString();
}
