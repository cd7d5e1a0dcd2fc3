/*
 * Groups a selection of ledger entries into one invoice: the header goes in qFat, the choices for
 * it in the in-memory CDSFatura, and the instalments in the inherited qLan with its detail
 * queries. PreparaFatura stores the selection and appends the header, ValidaLancamentos checks the
 * entries and records what they share, PreencheCabecalho sums them and copies defaults, and
 * InicializaParametros completes the parameters. Validation has to come before the sums, because
 * they read the FModoIR and the common values it leaves behind. GravaCacheDataSets finally sends
 * the cached rows to the database.
 */
#include "PEmFat.h"
#include "FiltroUsuario.h"
#include "PEDadosApp.h"
#include "PEuDatas.h"
#include "PEuFatura.h"
#include "PEuLancamento.h"
#include "PEuOrcamento.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "QXSAutoInc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSLeituras.h"
#include "QXSMidas.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "core/StringList.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <algorithm>
#include <iterator>

namespace {

TField* FatCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }
TField* FatCampo(TDataSet* D, const QString& Nome) { return D->FieldByName(Nome); }

const TPECXParametros* P() { return ParametrosPecuno(); }

int Decimais() { return P()->NumCasasDecimais; }
Currency R(Currency V) { return ArredondaPara(V, Decimais()); }

int Coligada() { return PEDadosApp()->GetCodColigada(); }

void Edita(TDataSet* D)
{
  // A record already in edit or insert keeps its state, so a method can call this before its
  // writes without knowing what an earlier one left open.
  if (D->State() != dsEdit && D->State() != dsInsert)
    D->Edit();
}

// Writes unless the field is read-only.
void Escreve(TField* F, const QVariant& V)
{
  if (F && !F->ReadOnly)
    F->SetValue(V);
}

// N counts from 1. The range tests come first in the chain, so 0 or 9 gives false before the array
// is indexed; TabelaEmUso works the same way with five.
bool ValorOpEmUso(int N)
{
  const TPECXParametros* p = P();
  const bool uso[8] = {p->UsarValorOp1, p->UsarValorOp2, p->UsarValorOp3, p->UsarValorOp4,
                       p->UsarValorOp5, p->UsarValorOp6, p->UsarValorOp7, p->UsarValorOp8};
  return N >= 1 && N <= 8 && uso[N - 1];
}

bool TabelaEmUso(int N)
{
  const TPECXParametros* p = P();
  const bool uso[5] = {p->UsarTabOp1, p->UsarTabOp2, p->UsarTabOp3, p->UsarTabOp4, p->UsarTabOp5};
  return N >= 1 && N <= 5 && uso[N - 1];
}

// The fields of the invoice-parameter record: name, kind (S text, I integer, H small
// integer, D date, C money, B boolean) and size.
struct TDefCampo {
  const char* Nome;
  char Tipo;
  // Used as the field size for kind S alone; the other kinds ignore it.
  int Tamanho;
  // UTF-8 label; when null the constructor sets no label.
  const char* Rotulo;
};
// The constructor creates one field for each row, and the methods find fields by these names in
// string literals, so renaming a row means changing those lookups too.
const TDefCampo kCamposFatura[] = {
    {"CodColigada", 'H', 0, nullptr},
    {"CodColCfo", 'H', 0, nullptr},
    {"CodCfo", 'S', 25, nullptr},
    {"CodFilial", 'H', 0, nullptr},
    {"NumeroDocumento", 'S', 40, nullptr},
    {"SegundoNumero", 'S', 40, nullptr},
    {"Historico", 'S', 100, nullptr},
    {"CodMoeValorOriginal", 'S', 10, nullptr},
    {"CodIndexador", 'S', 10, nullptr},
    {"DataVencimento", 'D', 0, nullptr},
    {"DataEmissao", 'D', 0, nullptr},
    {"DataOp1", 'D', 0, nullptr},
    {"DataOp2", 'D', 0, nullptr},
    {"DataOp3", 'D', 0, nullptr},
    {"DataOp4", 'D', 0, nullptr},
    {"DataOp5", 'D', 0, nullptr},
    {"DataBaixa", 'D', 0, nullptr},
    {"DataPrevBaixa", 'D', 0, nullptr},
    {"MesDeCompetencia", 'D', 0, nullptr},
    {"NumeroLanGerados", 'I', 0, "Quantidade"},
    {"GeraNumDoc", 'B', 0, "Gerar Número Doc. de acordo com as opções:"},
    {"NumeroBase", 'S', 40, nullptr},
    {"SeparadorNumDoc", 'S', 1, "Separador Número Documento"},
    {"ParcelaInicialNumDoc", 'I', 0, "Parcela Inicial Número Documento"},
    {"JurosDia", 'C', 0, nullptr},
    {"MultaDia", 'C', 0, nullptr},
    {"CapMensal", 'C', 0, nullptr},
    {"CodColCxa", 'H', 0, nullptr},
    {"CodCxa", 'S', 10, nullptr},
    {"CodTdo", 'S', 10, nullptr},
    {"CodDepartamento", 'S', 25, nullptr},
    {"CodCCusto", 'S', 25, nullptr},
    {"CodTb1Pcn", 'S', 25, nullptr},
    {"CodTb2Pcn", 'S', 25, nullptr},
    {"CodTb3Pcn", 'S', 25, nullptr},
    {"CodTb4Pcn", 'S', 25, nullptr},
    {"CodTb5Pcn", 'S', 25, nullptr},
    {"CampoAlfaOp1", 'S', 25, nullptr},
    {"CampoAlfaOp2", 'S', 25, nullptr},
    {"CampoAlfaOp3", 'S', 25, nullptr},
    {"NfOuDup", 'H', 0, nullptr},
    {"IdFat", 'H', 0, nullptr},
    {"PagRec", 'H', 0, nullptr},
    {"TipoContabilLan", 'H', 0, nullptr},
    {"NumBloqueios", 'H', 0, nullptr},
    {"IdGuia", 'H', 0, nullptr},
    {"Classificacao", 'H', 0, "Classificação"},
    {"ValorBaseIRRF", 'C', 0, "Percentual base IRRF"},
    {"CodReceita", 'S', 10, nullptr},
    {"Intervalo", 'I', 0, nullptr},
    {"GeraNossoNro", 'B', 0, "Gera Nosso Número"},
    {"GeraCodBarra", 'B', 0, "Gera Código de Barra"},
    {"CnabBanco", 'S', 3, nullptr},
    {"CnabCarteira", 'S', 10, nullptr},
    {"TotalVenc", 'C', 0, nullptr},
    {"TotalJuros", 'C', 0, nullptr},
    {"TotalMulta", 'C', 0, nullptr},
    {"TotalDescontos", 'C', 0, nullptr},
    {"TotalOp1", 'C', 0, nullptr},
    {"TotalOp2", 'C', 0, nullptr},
    {"TotalOp3", 'C', 0, nullptr},
    {"TotalOp4", 'C', 0, nullptr},
    {"TotalOp5", 'C', 0, nullptr},
    {"TotalOp6", 'C', 0, nullptr},
    {"TotalOp7", 'C', 0, nullptr},
    {"TotalOp8", 'C', 0, nullptr},
    {"FormulaJuros", 'S', 8, nullptr},
    {"FormulaDesconto", 'S', 8, nullptr},
    {"FormulaMulta", 'S', 8, nullptr},
    {"FormulaCapitalizacao", 'S', 8, nullptr},
    {"FormulaValorOp1", 'S', 8, nullptr},
    {"FormulaValorOp2", 'S', 8, nullptr},
    {"FormulaValorOp3", 'S', 8, nullptr},
    {"FormulaValorOp4", 'S', 8, nullptr},
    {"FormulaValorOp5", 'S', 8, nullptr},
    {"FormulaValorOp6", 'S', 8, nullptr},
    {"FormulaValorOp7", 'S', 8, nullptr},
    {"FormulaValorOp8", 'S', 8, nullptr},
};

// Any kind letter without a case of its own, C included, gives a currency field. The object name
// joins dataset and field, as in CDSFaturaCodCfo, so the dataset must be named before its fields
// are created.
TField* NovoCampo(TDataSet* D, const QString& Nome, char Tipo, int Tamanho)
{
  TField* f = nullptr;
  switch (Tipo) {
  case 'S':
    f = new TStringField(D);
    f->Size = Tamanho;
    break;
  case 'I': f = new TIntegerField(D); break;
  case 'H': f = new TSmallintField(D); break;
  case 'D': f = new TDateTimeField(D); break;
  case 'B': f = new TBooleanField(D); break;
  default: f = new TCurrencyField(D); break;
  }
  f->FieldName = Nome;
  f->setObjectName(D->Name() + Nome);
  f->SetDataSet(D);
  return f;
}

TQXSClientDataSet* NovoConjunto(QObject* Dono, const char* Nome,
                                std::initializer_list<std::pair<const char*, char>> Campos)
{
  auto* c = new TQXSClientDataSet(Dono);
  c->SetName(QString::fromLatin1(Nome));
  for (const auto& [n, t] : Campos)
    NovoCampo(c, QString::fromLatin1(n), t, 25);
  return c;
}

// Ends with an open, empty dataset in both cases: an open one loses its rows, a closed one is
// created from its fields.
void Esvazia(TQXSClientDataSet* C)
{
  if (C->Active())
    C->EmptyDataSet();
  else
    C->CreateDataSet();
}

// SomaLancamentos depends on this order: index 0 is the original value, indexes 1 to 8 match the
// optional value of the same number, 9 is interest and 10 is discount.
const char* const kValores[] = {"VALORORIGINAL", "VALOROP1", "VALOROP2", "VALOROP3",   "VALOROP4",     "VALOROP5",
                                "VALOROP6",      "VALOROP7", "VALOROP8", "VALORJUROS", "VALORDESCONTO"};

}  // namespace

TfPEmFat::TfPEmFat(QObject* Owner) : TfPEmLanFin(Owner)
{
  SetName(QStringLiteral("fPEmFat"));
  MontaSQLVazio();
  qFat = new TQXSQuery(this);
  qFat->SetName(QStringLiteral("qFat"));
  qFat->DatabaseName = DefaultDatabaseName;
  qFat->SetSQLText(QStringLiteral("SELECT * FROM FFAT WHERE CODCOLIGADA=:CODCOLIGADA"));
  // Header changes stay in the cache until GravaCacheDataSets applies them through the statements
  // of usFat built below.
  qFat->SetCachedUpdates(true);
  usFat = new TQXSUpdateSQL(this);
  usFat->setObjectName(QStringLiteral("usFat"));
  qFat->SetUpdateObject(usFat);
  // The insert and update statements are both generated from this list. A column left out would
  // still be read by the SELECT * but its changes would not be written.
  const QStringList colunas = QString::fromLatin1(
                                  "CODCOLIGADA, IDFAT, CODFILIAL, CODCFO, NUMERODOCUMENTO, SERIEDOCUMENTO, "
                                  "SEGUNDONUMERO, PAGREC, DATAVENCIMENTO, DATAEMISSAO, DATABAIXA, DATAPREVBAIXA, "
                                  "HISTORICO, SIMBMOEDA, SIMBINDEXADOR, VALORORIGINAL, VALORBAIXADO, VALORJUROS, "
                                  "VALORDESCONTO, VALOROP1, VALOROP2, VALOROP3, VALOROP4, VALOROP5, VALOROP6, "
                                  "VALOROP7, VALOROP8, JUROSDIA, CAPMENSAL, STATUSLAN, IDMOV, CANCELADOFAT, "
                                  "FATURADOFAT, CODCOLCFO")
                                  .split(QStringLiteral(", "));
  QStringList marcas, sets;
  for (const QString& c : colunas) {
    marcas << u':' + c;
    // The two key columns stay out of the SET part; the row is located by their OLD_ values
    // instead.
    if (c != u"CODCOLIGADA" && c != u"IDFAT")
      sets << QStringLiteral("%1 = :%1").arg(c);
  }
  usFat->InsertSQL = {QStringLiteral("INSERT INTO FFAT (%1) VALUES (%2)")
                          .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")))};
  usFat->ModifySQL = {QStringLiteral("UPDATE FFAT SET %1 WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDFAT = :OLD_IDFAT")
                          .arg(sets.join(QStringLiteral(", ")))};
  usFat->DeleteSQL = {QStringLiteral("DELETE FROM FFAT WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND IDFAT = :OLD_IDFAT")};
  qFat->BeforeOpen = [](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    q->SetParamValue(q->ParamByName(QStringLiteral("CODCOLIGADA")), Coligada());
  };
  qFat->OnNewRecord = [](TDataSet* D) {
    FatCampo(D, "CODCOLIGADA")->SetValue(Coligada());
    // ConfereNumeroFatura searches for duplicates within this same series, so the two literals
    // must stay equal.
    FatCampo(D, "SERIEDOCUMENTO")->SetValue(QStringLiteral("@@@"));
    // The identifier is drawn as soon as the record is created, because CriaCabecalho falls back
    // on it as document number and the plug-ins receive it before anything is posted.
    FatCampo(D, "IDFAT")->SetValue(QXSAutoInc()->NextValueSistema(QStringLiteral("IDFAT"), QStringLiteral("F")));
    FatCampo(D, "SIMBMOEDA")->SetValue(PEDadosApp()->GetSimboloMoeda());
    for (const char* c : {"VALORORIGINAL", "VALORBAIXADO", "VALORJUROS", "VALORDESCONTO", "VALOROP1", "VALOROP2",
                          "VALOROP3", "VALOROP4", "VALOROP5", "VALOROP6", "VALOROP7", "VALOROP8"})
      FatCampo(D, c)->SetValue(0);
    FatCampo(D, "DATAEMISSAO")->SetValue(QDateTime(PEDadosApp()->GetDataBase(), QTime(0, 0)));
  };
  auto* multa = new TCurrencyField(qFat);
  multa->FieldName = QStringLiteral("VALORMULTA");
  multa->setObjectName(QStringLiteral("qFatVALORMULTA"));
  // The penalty has no column in the statements above. The calculated field shows FTotalMulta, the
  // last sum made by SomaLancamentos, whichever header record is current.
  multa->FieldKind = fkCalculated;
  multa->DisplayLabel = QStringLiteral("Valor da Multa");
  multa->Visible = false;
  multa->SetDataSet(qFat);
  qFat->OnCalcFields = [this](TDataSet* D) { FatCampo(D, "VALORMULTA")->SetAsCurrency(FTotalMulta); };
  qFat->BeforePost = [](TDataSet* D) { PEuUtil::ArredondaCamposValor(D, Decimais()); };
  qFat->AfterOpen = [this](TDataSet* D) {
    FormataCamposValor(D, Decimais());
    // a plug-in that numbers by branch numbers again when the branch changes
    FatCampo(D, "CODFILIAL")->OnChange = [this](TField*) {
      TQXSPlugin* plugins = QXSPlugin();
      if (P()->CopiaRefParaFatura || !plugins ||
          !plugins->Commands()->IsRegistered(QStringLiteral("ccOnGeraNumFatura")))
        return;
      QString numero = GeraNumeroFatura();
      // Same fallback as in CriaCabecalho: without a generated number, the invoice identifier
      // serves as the document number.
      if (numero.isEmpty())
        numero = FatCampo(qFat, "IDFAT")->AsString();
      FatCampo(qFat, "NUMERODOCUMENTO")->SetValue(NumeroComZeros(numero));
    };
  };

  CDSFatura = new TQXSClientDataSet(this);
  CDSFatura->SetName(QStringLiteral("CDSFatura"));
  for (const TDefCampo& d : kCamposFatura) {
    TField* f = NovoCampo(CDSFatura, QString::fromLatin1(d.Nome), d.Tipo, d.Tamanho);
    if (d.Rotulo)
      f->DisplayLabel = QString::fromUtf8(d.Rotulo);
  }
  // Starting values of the parameter row: one instalment, an interval of 30, numbering from 1 and
  // 100 as the withholding base percentage. The dates are the application's base date at midnight,
  // not the clock.
  CDSFatura->OnNewRecord = [](TDataSet* D) {
    const QDateTime hoje(PEDadosApp()->GetDataBase(), QTime(0, 0));
    FatCampo(D, "DataVencimento")->SetValue(hoje);
    FatCampo(D, "DataEmissao")->SetValue(hoje);
    FatCampo(D, "JurosDia")->SetValue(0);
    FatCampo(D, "MultaDia")->SetValue(0);
    Escreve(FatCampo(D, "CapMensal"), 0);
    FatCampo(D, "ValorBaseIRRF")->SetValue(100);
    FatCampo(D, "NumeroLanGerados")->SetValue(1);
    FatCampo(D, "Intervalo")->SetValue(30);
    FatCampo(D, "GeraNumDoc")->SetValue(true);
    FatCampo(D, "ParcelaInicialNumDoc")->SetValue(1);
    FatCampo(D, "GeraNossoNro")->SetValue(false);
    FatCampo(D, "GeraCodBarra")->SetValue(false);
  };
  CDSTrbLan =
      NovoConjunto(this, "CDSTrbLan",
                   {{"CODTRB", 'S'}, {"ALIQUOTA", 'C'}, {"CODRETENCAO", 'S'}, {"BASEDECALCULO", 'C'}, {"VALOR", 'C'}});
  CDCCusto = NovoConjunto(this, "CDCCusto", {{"CodCCusto", 'S'}, {"Valor", 'C'}, {"TotalVenc", 'C'}});
  CDDepto =
      NovoConjunto(this, "CDDepto", {{"CodFilial", 'H'}, {"CodDepartamento", 'S'}, {"Valor", 'C'}, {"TotalVenc", 'C'}});

  // open entries of the customer/supplier that may be grouped
  const int col = Coligada();
  // Each arg() call fills the lowest marker left, so the calls must keep the order of the markers.
  // The company is written into the text once, here, while the customer or supplier is bound at
  // each opening. STATUSEXTRATO needs its own null test, because NOT IN on a null is not true in
  // SQL and would drop the row.
  QString sql =
      QStringLiteral(
          "SELECT * FROM FLAN WHERE (CODCOLIGADA = %1)   AND (CODCOLCFO   = :CODCOLCFO)   AND (CODCFO      = "
          ":CODCFO)   AND (STATUSLAN   = %2)   AND ((STATUSEXTRATO IS NULL) OR (NOT STATUSEXTRATO IN(%3,%4)))  "
          " AND (IDNOTACREDITO IS NULL AND IDDEVOLUCAO IS NULL)   AND (VALORNOTACREDITO = 0.0000 AND "
          "VALORDEVOLUCAO = 0.0000)   AND CODTDO NOT IN (SELECT CODTDO FROM FTDO                      WHERE "
          "CODCOLIGADA = %5                        AND EDEVOLUCAO IS NOT NULL                        AND "
          "EDEVOLUCAO IN (%6,%7,%8,%9)) ")
          .arg(col)
          .arg(0)
          .arg(7)
          .arg(12)
          .arg(col)
          .arg(1)
          .arg(2)
          .arg(3)
          .arg(4);
  // The same two relation types that Vinculados looks for when the selection is validated.
  sql += QStringLiteral(" AND ") + FiltroSemRelacaoLan(2, 22);
  QString restricao;
  GetFiltroRestricaoUsuario(QStringLiteral("FLAN"), false, QStringLiteral("mm/dd/yyyy"), restricao);
  // An empty restriction must add nothing, or the statement would end in a dangling AND.
  if (!restricao.isEmpty())
    sql += QStringLiteral(" AND ") + restricao;
  qLanFat = new TQXSQuery(this);
  qLanFat->SetName(QStringLiteral("qLanFat"));
  qLanFat->DatabaseName = DefaultDatabaseName;
  qLanFat->SetSQLText(sql);
  qLanFat->BeforeOpen = [this](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    // Taken from the current header at each opening, so qFat needs its customer or supplier filled
    // before qLanFat is opened, and qLanFat must be reopened after that changes.
    q->SetParamValue(q->ParamByName(QStringLiteral("CODCOLCFO")), FatCampo(qFat, "CODCOLCFO")->Value());
    q->SetParamValue(q->ParamByName(QStringLiteral("CODCFO")), FatCampo(qFat, "CODCFO")->Value());
  };
  qLanFat->AfterOpen = [](TDataSet* D) { FormataCamposValor(D, Decimais()); };

  ConfiguraDetalhes();
  // Opened last, once its events are in place: BeforeOpen has to bind the company and AfterOpen
  // has to hook the branch field.
  qFat->Open();
}

TfPEmFat::~TfPEmFat() = default;

void TfPEmFat::GetTextoExtra1(QString& Texto)
{
  Texto = QStringLiteral(
      " SELECT FLAN.*, FCFO.NOMEFANTASIA, FCFO.CGCCFO, FCFO.NOME, FCFO.EMAIL, FCFO.PESSOAFISOUJUR  FROM FLAN, FCFO ");
}

// The join sits in the WHERE clause, so an entry without a matching FCFO row does not come back.
// ConfiguraDetalhes fills the two parameters at each opening.
void TfPEmFat::GetTextoExtra2(QString& Texto)
{
  Texto = QStringLiteral(
      " WHERE FLAN.CODCOLIGADA = :CODCOLIGADA  AND   FLAN.CODCOLCFO   = FCFO.CODCOLIGADA  AND   FLAN.CODCFO      = "
      "FCFO.CODCFO  AND   FLAN.IDFAT       = :IDFAT");
}

// The instalments live only in the cache; their details hold the rows of every instalment
// of the invoice, filtered on the current one.
void TfPEmFat::ConfiguraDetalhes()
{
  // With no current invoice, -1 is bound, so the parameter still gets a value instead of reading a
  // field from an empty or closed header.
  const auto idFat = [this]() {
    return qFat->Active() && !qFat->IsEmpty() ? FatCampo(qFat, "IDFAT")->Value() : QVariant(-1);
  };
  qLan->BeforeOpen = [idFat](TDataSet* D) {
    auto* q = static_cast<TQXSQuery*>(D);
    // Parameters are matched by name because this one handler also serves the three detail
    // queries; a name other than these two is left as it is.
    for (TParam* p : *q->Params()) {
      if (p->Name.compare(QStringLiteral("CODCOLIGADA"), Qt::CaseInsensitive) == 0)
        q->SetParamValue(p, Coligada());
      else if (p->Name.compare(QStringLiteral("IDFAT"), Qt::CaseInsensitive) == 0)
        q->SetParamValue(p, idFat());
    }
  };
  // Turns a detail condition such as IDLAN = :IDLAN into IDLAN IN (SELECT IDLAN ... WHERE IDFAT =
  // :IDFAT). One opening then loads the rows of all the instalments, and the BeforeOpen of qLan
  // can bind the new parameter.
  static const QRegularExpression porId(QStringLiteral("=\\s*:IDLAN"));
  for (TQXSQuery* q : {qLanRatCCu, qLanRatDep, qLanCompl}) {
    QString sql = q->SQL.join(QStringLiteral("\n"));
    sql.replace(porId, QStringLiteral("IN (SELECT IDLAN FROM FLAN (NOLOCK)     WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                      "    IDFAT = :IDFAT) "));
    q->SetSQLText(sql);
    q->BeforeOpen = qLan->BeforeOpen;
  }
  qLan->BeforeScroll = nullptr;
  qLan->AfterScroll = [this](TDataSet* D) { qLanAfterScrollFat(D); };
  // The inherited handler is kept so that the replacement can run it first; the same goes for
  // deletion and new records. This method must run only once: a second run would save the
  // replacement as its own predecessor and make it call itself without end.
  FAntesGravarFat = qLan->BeforePost;
  qLan->BeforePost = [this](TDataSet* D) { qLanBeforePostFat(D); };
  qLan->AfterPost = [this](TDataSet* D) { qLanAfterPostFat(D); };
  FAntesExcluirBase = qLan->BeforeDelete;
  qLan->BeforeDelete = [this](TDataSet* D) { qLanBeforeDeleteFat(D); };
  FNovoBase = qLan->OnNewRecord;
  qLan->OnNewRecord = [this](TDataSet* D) { qLanNewRecordFat(D); };
  // cancelling an instalment edit leaves the details alone
  qLan->AfterCancel = nullptr;
}

// Moving between instalments reopens the three queries that hold one instalment's rows, but only
// changes the filter of the three that hold the whole invoice. Reopening those would drop cached
// changes not yet applied.
void TfPEmFat::qLanAfterScrollFat(TDataSet* D)
{
  if (!D->IsEmpty())
    Lancamento()->ValorOriginalCarregado = FatCampo(D, "VALORORIGINAL")->AsCurrency();
  // Applied only while browsing, not while an instalment is being inserted or edited.
  if (!D->IsEmpty() && D->State() == dsBrowse)
    AplicaRegrasCampos();
  for (TQXSQuery* q : {qLanContDeb, qLanContCred, qLanRat})
    ReabreQuery(q);
  // With no instalment, the filter asks for -1 so that the details do not go on showing the rows
  // of the previous one.
  const QString filtro = D->IsEmpty() ? QStringLiteral("IDLAN = -1")
                                      : QStringLiteral("IDLAN = ") + QString::number(FatCampo(D, "IDLAN")->AsInteger());
  for (TQXSQuery* q : {qLanRatCCu, qLanRatDep, qLanCompl}) {
    q->SetFilter(filtro);
    q->SetFiltered(true);
  }
}

void TfPEmFat::qLanNewRecordFat(TDataSet* D)
{
  if (FNovoBase)
    FNovoBase(D);
  // The inherited defaults come first, so the invoice parameters can overwrite them. FSemCopia
  // leaves a new instalment with the inherited defaults alone.
  if (!FSemCopia)
    CopiaParametros(D);
}

void TfPEmFat::qLanBeforePostFat(TDataSet* D)
{
  if (FAntesGravarFat)
    FAntesGravarFat(D);
  // Only edits of an existing instalment can raise FValorAlterado; an inserted one is posted
  // without asking for a redistribution.
  if (D->State() != dsEdit)
    return;
  for (const char* c : {"VALORORIGINAL", "VALOROP1", "VALOROP2", "VALOROP3", "VALOROP4", "VALOROP5", "VALOROP6",
                        "VALOROP7", "VALOROP8", "VALORJUROS", "VALORMULTA", "VALORDESCONTO"}) {
    TField* f = FatCampo(D, c);
    // The old value is compared both as Currency and as a plain number, a null counting as zero in
    // the second. The instalment counts as changed only when it differs from both readings.
    if (f->AsCurrency() != f->OldValue().value<Currency>() &&
        f->AsCurrency() != Currency(f->OldValue().isNull() ? 0.0 : f->OldValue().toDouble()))
      FValorAlterado = true;
  }
}

void TfPEmFat::qLanAfterPostFat(TDataSet*)
{
  if (!FValorAlterado)
    return;
  // Lowered before the redistribution, so that instalments posted during it do not find the flag
  // still raised by this edit and start another one.
  FValorAlterado = false;
  if (FRedistribui && FN > 1)
    RedistribuiParcelas();
}

void TfPEmFat::qLanBeforeDeleteFat(TDataSet* D)
{
  if (FAntesExcluirBase)
    FAntesExcluirBase(D);
  TQXSPlugin* plugins = QXSPlugin();
  // The plug-in hears of the removal while the instalment and its details are still there to be
  // read.
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnCancelaFaturaLan"))) {
    TPlgGenerico p;
    p.Valor = FatCampo(D, "IDLAN")->Value();
    plugins->Commands()->Execute(QStringLiteral("ccOnCancelaFaturaLan"), false, &p);
  }
  for (TDataSet* d :
       {static_cast<TDataSet*>(qLanContDeb), static_cast<TDataSet*>(qLanContCred), static_cast<TDataSet*>(qLanRatCCu),
        static_cast<TDataSet*>(qLanRatDep), static_cast<TDataSet*>(qLanCompl)}) {
    if (!d->Active())
      continue;
    d->First();
    // Deleting brings the next row under the cursor, so there is no call to Next. The filters set
    // by qLanAfterScrollFat confine this to the current instalment: without them the loop would
    // empty the cost centre, department and complement rows of the whole invoice.
    while (!d->IsEmpty())
      d->Delete();
  }
}

// Applies the caches with the detail filters off, so that pending rows of instalments other than
// the current one are reached too. The filters go back to their earlier state on success and on
// failure. No transaction is opened here.
void TfPEmFat::GravaCacheDataSets()
{
  const bool filtros[3] = {qLanRatCCu->Filtered(), qLanRatDep->Filtered(), qLanCompl->Filtered()};
  for (TDataSet* d : {qLanRatCCu, qLanRatDep, qLanCompl})
    d->SetFiltered(false);
  // The header goes first, then the instalments, then the rows that refer to them, so a parent row
  // is sent before its details.
  const QList<TDataSet*> ordem{qFat,    qLan,       qLanContDeb, qLanContCred, qLanRat,
                               qTrbLan, qLanRatCCu, qLanRatDep,  qLanCompl,    qRelLan};
  const auto restaura = [&]() {
    qLanRatCCu->SetFiltered(filtros[0]);
    qLanRatDep->SetFiltered(filtros[1]);
    qLanCompl->SetFiltered(filtros[2]);
  };
  try {
    for (TDataSet* d : ordem)
      if (d->Active())
        d->ApplyUpdates();
    // Caches are committed in a second pass, after all the open datasets have applied. If one
    // fails midway, this pass is not reached and no cache is marked as written.
    for (TDataSet* d : ordem)
      if (d->Active())
        d->CommitUpdates();
  } catch (...) {
    restaura();
    throw;
  }
  restaura();
}

void TfPEmFat::Progresso()
{
  if (OnProgresso)
    OnProgresso();
}

// Passes the header and its identifier to a plug-in command. With no plug-ins or an unregistered
// event nothing happens, and whatever result the command leaves is ignored.
void TfPEmFat::PluginFatura(const QString& Evento)
{
  TQXSPlugin* plugins = QXSPlugin();
  if (!plugins || !plugins->Commands()->IsRegistered(Evento))
    return;
  TPlgGenerico p;
  p.DataSet = qFat;
  p.Valor = FatCampo(qFat, "IDFAT")->Value();
  plugins->Commands()->Execute(Evento, false, &p);
}

// Leaves the parameters open but without a row; InsereParametros adds the single row the other
// methods edit.
void TfPEmFat::AbreParametros() { Esvazia(CDSFatura); }

void TfPEmFat::FechaParametros()
{
  if (CDSFatura->Active())
    CDSFatura->Close();
}

// Checks just one entry, enough to create the header; the rest of the selection waits for
// ValidaLancamentos. The list is stored before the checks, so it stays set even when one of them
// throws.
void TfPEmFat::PreparaFatura(const QStringList& IdLans)
{
  FLancamentos = IdLans;
  if (FLancamentos.isEmpty())
    throw Exception(QStringLiteral("Nenhum lançamento selecionado."));
  // Customer or supplier and branch come from the last entry selected, while PreencheCabecalho
  // later reads direction and currency from the first.
  const auto lan = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK)WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                                {Coligada(), FLancamentos.last().toInt()});
  if (lan->IsEmpty())
    throw Exception(QStringLiteral("Lançamento \"%1\" não encontrado.").arg(FLancamentos.last()));
  ValidaFaturamentoLancamento(lan.get());
  CriaCabecalho(FatCampo(lan.get(), "CODCOLCFO")->AsInteger(), FatCampo(lan.get(), "CODCFO")->AsString(),
                FatCampo(lan.get(), "CODFILIAL")->Value());
}

// The width asked for is the configured one but at most 15: a setting of 20 still asks for 15.
// With padding switched off, the number comes back unchanged.
QString TfPEmFat::NumeroComZeros(const QString& Numero) const
{
  if (!P()->PreencheZerosEsq)
    return Numero;
  QString r;
  PEuUtil::CompletaZerosEsquerda(qMin(15, P()->TamNumeroDoc), Numero, r);
  return r;
}

void TfPEmFat::CriaCabecalho(int CodColCfo, const QString& CodCfo, const QVariant& CodFilial)
{
  // Counted before Append, so the new header is not included; GeraNumeroFatura uses the count to
  // decide whether numbering may start at 1.
  FRegistrosFatura = qFat->Active() ? qFat->RecordCount() : 0;
  qFat->Append();
  // These three must be filled before the number is generated, because both the plug-in call and
  // the query in GeraNumeroFatura read them from the header.
  FatCampo(qFat, "CODCOLCFO")->SetValue(CodColCfo);
  FatCampo(qFat, "CODCFO")->SetValue(CodCfo);
  FatCampo(qFat, "CODFILIAL")->SetValue(CodFilial);
  QString numero;
  if (!P()->CopiaRefParaFatura)
    numero = GeraNumeroFatura();
  if (numero.isEmpty())
    numero = FatCampo(qFat, "IDFAT")->AsString();
  FatCampo(qFat, "NUMERODOCUMENTO")->SetValue(NumeroComZeros(numero));
  TQXSPlugin* plugins = QXSPlugin();
  // Called with the header complete but not posted, so the command can still change fields of the
  // record under insertion.
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnInsereFatura"))) {
    TPlgGenerico p;
    p.DataSet = qFat;
    p.Valor = QVariantList{FatCampo(qFat, "IDFAT")->Value(), CodFilial, CodColCfo, CodCfo};
    plugins->Commands()->Execute(QStringLiteral("ccOnInsereFatura"), false, &p);
  }
}

// A non-empty answer from the plug-in wins and is returned as it is. Otherwise the result is the
// party's greatest numeric document number plus one, or an empty string when the caller must use
// the identifier.
QString TfPEmFat::GeraNumeroFatura()
{
  TQXSPlugin* plugins = QXSPlugin();
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnGeraNumFatura"))) {
    TPlgGenerico p;
    p.DataSet = qFat;
    p.Valor = QVariantList{FatCampo(qFat, "IDFAT")->Value(), FatCampo(qFat, "CODFILIAL")->Value(),
                           FatCampo(qFat, "CODCOLCFO")->Value(), FatCampo(qFat, "CODCFO")->Value()};
    plugins->Commands()->Execute(QStringLiteral("ccOnGeraNumFatura"), false, &p);
    const QString r = p.Resultado.toString();
    if (!r.isEmpty())
      return r;
  }
  // a failed query stops the invoice: numbering on would silently give duplicates. The
  // greatest number is the greatest by value ("10" after "9"), zeros on the left or not: the
  // party's numbers come longest first without their zeros, and the first that is a number
  // is the greatest
  QString nolock;
  GetNoLockHint(nolock);
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT NUMERODOCUMENTO FROM FFAT %1 WHERE CODCOLIGADA=:1 AND CODCFO=:2 AND NUMERODOCUMENTO IS "
                       "NOT NULL ORDER BY LENGTH(LTRIM(TRIM(NUMERODOCUMENTO), '0')) DESC, "
                       "LTRIM(TRIM(NUMERODOCUMENTO), '0') DESC")
                       .arg(nolock),
                   {FatCampo(qFat, "CODCOLIGADA")->Value(), FatCampo(qFat, "CODCFO")->AsString()});
  qint64 maior = 0;
  // With A7, 0010 and 9 stored, the lengths without zeros are 2, 2 and 1. If A7 sorts first it
  // fails to convert and is passed over; 0010 converts to 10 and ends the search, giving 11. Text
  // too long for 64 bits is passed over in the same way.
  for (bool achou = false; !achou && !q->Eof(); q->Next()) {
    const qint64 n = q->Fields(0)->AsString().trimmed().toLongLong(&achou);
    if (achou)
      maior = qMax<qint64>(n, 0);
  }
  // With no positive number found, an empty string sends the caller to the invoice identifier. The
  // exception is a header set that held exactly one record before this one, where numbering starts
  // at 1.
  if (maior < 1 && FRegistrosFatura != 1)
    return QString();
  return QString::number(maior + 1);
}

// Append runs the defaults of OnNewRecord, and posting leaves a browsable row that later methods
// reopen with Edita.
void TfPEmFat::InsereParametros()
{
  if (!CDSFatura->Active())
    CDSFatura->CreateDataSet();
  CDSFatura->Append();
  CDSFatura->Post();
}

// Characters to reserve after the base number. In letter mode up to 26 instalments need one
// letter, plus one for a separator. Otherwise the number takes two digits, or three from 100 on:
// 12 instalments with a separator need 3 characters, 100 need 4.
int TfPEmFat::LarguraSufixo(int Quantidade, const QString& Separador)
{
  const bool sep = !Separador.trimmed().isEmpty();
  if (ParametrosPecuno()->GerarLetraNaDuplicata && Quantidade < 27)
    return sep ? 2 : 1;
  return (Quantidade >= 100 ? 3 : 2) + (sep ? 1 : 0);
}

// Stores in NumeroBase the part of the document number that leaves room for each instalment's
// suffix. The header's own number is padded but not shortened.
void TfPEmFat::AjustaNumeroBase()
{
  Edita(qFat);
  TField* numero = FatCampo(qFat, "NUMERODOCUMENTO");
  numero->SetValue(NumeroComZeros(numero->AsString()));
  // A width that is not configured, or exceeds 40, becomes 40, the size of the NumeroBase field.
  int l = P()->TamNumeroDoc;
  if (l <= 0 || l > 40)
    l = 40;
  QString base = numero->AsString();
  if (P()->PreencheZerosEsq)
    PEuUtil::CompletaZerosEsquerda(l, numero->AsString(), base);
  const int w = LarguraSufixo(FatCampo(CDSFatura, "NumeroLanGerados")->AsInteger(),
                              FatCampo(CDSFatura, "SeparadorNumDoc")->AsString());
  // The right end is kept, since that is where consecutive numbers differ. With width 10 and a
  // suffix of 3, 7 characters remain, and 0000012345 becomes 0012345. If the suffix is wider than
  // the number, the base is left whole.
  const int resta = l - w;
  if (resta >= 0 && base.length() > resta)
    base = base.right(resta);
  Edita(CDSFatura);
  FatCampo(CDSFatura, "NumeroBase")->SetAsString(base);
}

// Counts stored invoices with the same number, branch and party. The current identifier is not
// excluded, so this must run before the header itself is written, or the invoice would be reported
// as its own duplicate.
void TfPEmFat::ConfereNumeroFatura()
{
  const QString numero = FatCampo(qFat, "NUMERODOCUMENTO")->AsString();
  const int n = ExecSQLValor(QStringLiteral("SELECT COUNT(IDFAT) FROM FFAT (NOLOCK) WHERE CODCOLIGADA=:P1 AND "
                                            "CODFILIAL=:P2 AND CODCOLCFO=:P3 AND CODCFO=:P4 AND NUMERODOCUMENTO =:P5 "
                                            "AND SERIEDOCUMENTO=:P6"),
                             {FatCampo(qFat, "CODCOLIGADA")->Value(), FatCampo(qFat, "CODFILIAL")->Value(),
                              FatCampo(qFat, "CODCOLCFO")->Value(), FatCampo(qFat, "CODCFO")->AsString(), numero,
                              QStringLiteral("@@@")},
                             0)
                    .toInt();
  if (n > 0)
    throw Exception(QStringLiteral("Já existe uma fatura com o número \"%1\" para o cli/for \"%2\" na filial \"%3\".")
                        .arg(numero, FatCampo(qFat, "CODCFO")->AsString())
                        .arg(FatCampo(qFat, "CODFILIAL")->AsInteger()));
}

bool TfPEmFat::EhClassificacaoTributaria(int C) { return QList<int>{6, 7, 11, 12, 13, 18, 19, 20, 21}.contains(C); }

// Equal codes match, and so do two codes that are both outside the tax list. Two different codes
// from the list must share a group: 6 with 13 passes, 6 with 11 fails, and so does 18 with 19. A
// tax code beside an ordinary one, such as 6 with 5, fails too.
bool TfPEmFat::ClassificacoesCompativeis(int A, int B)
{
  if (A == B)
    return true;
  if (!EhClassificacaoTributaria(A) && !EhClassificacaoTributaria(B))
    return true;
  const QList<int> g1{6, 7, 13}, g2{11, 12};
  return (g1.contains(A) && g1.contains(B)) || (g2.contains(A) && g2.contains(B));
}

// Looks the fields up by name once, so the loop over the entries reads through pointers. They
// follow the dataset's current row but belong to the block read, so they must be found again after
// another read.
void TfPEmFat::TCamposLan::Encontra(TDataSet* Lan)
{
  PagRec = FatCampo(Lan, "PAGREC");
  TipoContabil = FatCampo(Lan, "TIPOCONTABILLAN");
  Classificacao = FatCampo(Lan, "CLASSIFICACAO");
  Moeda = FatCampo(Lan, "CODMOEVALORORIGINAL");
  CodColCfo = FatCampo(Lan, "CODCOLCFO");
  CodCfo = FatCampo(Lan, "CODCFO");
  CodReceita = FatCampo(Lan, "CODRECEITA");
  CodAplicacao = FatCampo(Lan, "CODAPLICACAO");
  IdFat = FatCampo(Lan, "IDFAT");
  CodTdo = FatCampo(Lan, "CODTDO");
  NumBloqueios = FatCampo(Lan, "NUMBLOQUEIOS");
  CodColCxa = FatCampo(Lan, "CODCOLCXA");
  CodCxa = FatCampo(Lan, "CODCXA");
  CodFilial = FatCampo(Lan, "CODFILIAL");
  CodDepto = FatCampo(Lan, "CODDEPARTAMENTO");
  CodCCusto = FatCampo(Lan, "CODCCUSTO");
  const char* const tabelas[5] = {"CODTB1PCN", "CODTB2PCN", "CODTB3PCN", "CODTB4PCN", "CODTB5PCN"};
  for (int n = 0; n < 5; ++n)
    Tabelas[n] = FatCampo(Lan, tabelas[n]);
}

// Reduces an entry to the plain values the pairwise checks need. The copy no longer depends on the
// dataset, which lets the first entry be compared with the others after the cursor has moved.
TfPEmFat::TComparativo TfPEmFat::Comparativo(const TCamposLan& Lan)
{
  TComparativo c;
  c.PagRec = Lan.PagRec->AsInteger();
  c.TipoContabil = Lan.TipoContabil->AsInteger();
  c.Classificacao = Lan.Classificacao->AsInteger();
  c.Moeda = Lan.Moeda->AsString();
  c.ClasseIR = c.Classificacao == 5 || c.Classificacao == 10 || c.Classificacao == 25 || c.Classificacao == 30;
  const QString codCfo = Lan.CodCfo->AsString();
  // The person type is read once for each company and code pair, as many entries may share a
  // party. ValidaLancamentos clears this cache when it starts.
  const QString chave = Lan.CodColCfo->AsString() + u'|' + codCfo;
  auto it = FPessoas.constFind(chave);
  if (it == FPessoas.constEnd())
    it = FPessoas.insert(chave, ExecSQLValor(QStringLiteral("SELECT PESSOAFISOUJUR FROM FCFO (NOLOCK) WHERE "
                                                            "CODCOLIGADA = :1 AND CODCFO = :2"),
                                             {Lan.CodColCfo->Value(), codCfo}, QString())
                                    .toString()
                                    .trimmed());
  c.Pessoa = it.value();
  // A party that is not found, or has a blank type, is treated as J, which also selects the second
  // of the two withholding modes below.
  if (c.Pessoa.isEmpty())
    c.Pessoa = QStringLiteral("J");
  c.CodReceita = Lan.CodReceita->AsString().left(10);
  c.ModoIR = c.Pessoa == u"F" ? P()->DataGeracaoIRRF : P()->DataGeracaoIRRFPJ;
  return c;
}

bool TfPEmFat::IRCompativel(const TComparativo& A, const TComparativo& B)
{
  // Rewritten at each comparison, so after the validation it reflects the last entry compared.
  // SomaLancamentos does not deduct the withheld income tax when it is true.
  FModoIR = B.ModoIR == 4;
  if ((P()->DataGeracaoIRRF != 4 && P()->DataGeracaoIRRFPJ != 4) || (!A.ClasseIR && !B.ClasseIR) ||
      (A.ClasseIR && B.ClasseIR && A.Pessoa == B.Pessoa && A.CodReceita == B.CodReceita))
    return true;
  // From here at least one entry has a withholding class and the two do not match. Mode 4 on a
  // side that has the class refuses the pair: class 5 in mode 4 beside class 1 fails, while the
  // same pair in another mode passes.
  if (B.ClasseIR && !A.ClasseIR && B.ModoIR == 4)
    return false;
  if (A.ClasseIR && !B.ClasseIR && A.ModoIR == 4)
    return false;
  if (A.ClasseIR && B.ClasseIR && (A.ModoIR == 4 || B.ModoIR == 4))
    return false;
  return true;
}

void TfPEmFat::ComparaComuns(const TCamposLan& Lan, bool Primeiro)
{
  // The first entry sets the reference; a later difference clears Igual, and no later entry
  // restores it. Values of different types still count as equal when their text is the same, so a
  // null matches an empty string.
  const auto compara = [Primeiro](TValorComum& V, const QVariant& Valor) {
    if (Primeiro) {
      V.Igual = true;
      V.Valor = Valor;
    } else if (V.Igual && !(V.Valor.typeId() == Valor.typeId() && V.Valor == Valor) &&
               V.Valor.toString() != Valor.toString())
      V.Igual = false;
  };
  // A cash account is identified by company and code together, so a different company already
  // rules out a common account, even if the codes are equal.
  if (Primeiro)
    FCaixa.Coligada = Lan.CodColCxa->Value();
  else if (FCaixa.Coligada.toInt() != Lan.CodColCxa->AsInteger())
    FCaixa.Igual = false;
  compara(FCaixa, Lan.CodCxa->Value());
  compara(FFilial, Lan.CodFilial->Value());
  compara(FDepto, Lan.CodDepto->Value());
  compara(FCCusto, Lan.CodCCusto->Value());
  for (int n = 0; n < 5; ++n)
    compara(FTabelas[n], Lan.Tabelas[n]->Value());
}

namespace {

// An identifier written with spaces around it; anything but a number is refused.
int IdLancamento(const QString& Id)
{
  bool ok = false;
  const int id = Id.trimmed().toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Lançamento \"%1\" inválido.").arg(Id));
  return id;
}

QString ListaIds(const QStringList& Ids)
{
  // identifiers are numbers of the program; anything else is refused
  QStringList r;
  for (const QString& s : Ids)
    r << QString::number(IdLancamento(s));
  return r.join(QStringLiteral(", "));
}

// The identifiers as values bound after those of Valores, and their markers: a block's
// statement keeps its text from one invoice to the next.
QString MarcasIds(const QStringList& Ids, QVariantList& Valores)
{
  // the markers of a block depend only on where its values start and how many there are
  thread_local QHash<qint64, QString> marcas;
  // The start position fills the high half of the key and the count the low half, so lists that
  // differ in either get separate texts.
  const qint64 chave = (qint64(Valores.size()) << 32) | quint32(Ids.size());
  Valores.reserve(Valores.size() + Ids.size());
  for (const QString& s : Ids) {
    bool ok = false;
    // Plain digits convert directly; only a failure goes through IdLancamento, which trims the
    // text and throws if it still is not a number.
    const int id = s.toInt(&ok);
    Valores << (ok ? id : IdLancamento(s));
  }
  auto it = marcas.constFind(chave);
  if (it != marcas.constEnd())
    return *it;
  QString r;
  r.reserve(Ids.size() * 6);
  // Markers are numbered by position in Valores: after one value already there, three identifiers
  // give ":2, :3, :4".
  for (qsizetype n = Valores.size() - Ids.size() + 1; n <= Valores.size(); ++n) {
    if (!r.isEmpty())
      r += QLatin1String(", ");
    r += u':';
    r += QString::number(n);
  }
  // Bounds the memory kept by each thread. A dropped text is simply built again, and callers hold
  // their own copy.
  if (marcas.size() > 64)
    marcas.clear();
  return *marcas.insert(chave, r);
}

// One query object for the blocks of a statement: reopened with each block's values, it keeps
// the statement's parsed text while the text stays the same.
class TConsultaBlocos {
public:
  // The query returned belongs to this object and is the same one at each call, so opening a new
  // block replaces the rows of the previous one.
  TQXSQuery* Abre(const QString& Sql, const QVariantList& Valores)
  {
    if (!FQuery) {
      FQuery = OpenSQLQuery(Sql, Valores);
      FTexto = Sql;
      return FQuery.get();
    }
    // The query is closed first, as it is still open from the previous block and both its text and
    // its values may change.
    FQuery->Close();
    if (Sql != FTexto) {
      FQuery->SetSQLText(Sql);
      FTexto = Sql;
    }
    FQuery->SetParamValues(Valores);
    FQuery->Open();
    return FQuery.get();
  }

private:
  std::unique_ptr<TQXSQuery> FQuery;
  QString FTexto;
};

// The selected entries read a block at a time, each found by its identifier.
class TLeituraLancamentos {
public:
  // Colunas: the select list, which holds IDLAN.
  TLeituraLancamentos(const QStringList& Ids, const QString& Colunas) : FIds(Ids), FColunas(Colunas) {}
  // The entry at position Indice of the selection, or nullptr when it does not exist.
  TDataSet* Lancamento(int Indice)
  {
    // A block starts at the position asked for, not at a multiple of its size. Going through the
    // list reads 0 to 199, then 200 to 399; after Esquece at position 57, the next block covers 57
    // to 256.
    if (Indice < FInicio || Indice >= FInicio + kBloco || !FBloco)
      Le(Indice);
    const auto it = FLinhas.constFind(FIds.at(Indice).trimmed().toInt());
    if (it == FLinhas.constEnd())
      return nullptr;
    // The caller gets the shared dataset placed on the entry's row, so the next call may move it
    // or reopen it.
    FBloco->SetRecNo(*it);
    return FBloco;
  }
  // Entries changed by the module are read again from the next one on.
  void Esquece() { FBloco = nullptr; }
  // Changes with each block read, so that fields found in one block are looked up again.
  int Leituras() const { return FLeituras; }

private:
  static constexpr int kBloco = 200;
  void Le(int Inicio)
  {
    FInicio = Inicio;
    ++FLeituras;
    FLinhas.clear();
    QVariantList valores{Coligada()};
    const QString marcas = MarcasIds(FIds.mid(Inicio, kBloco), valores);
    FBloco = FConsulta.Abre(
        QStringLiteral("SELECT %1 FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN IN (%2)").arg(FColunas, marcas),
        valores);
    TField* id = FatCampo(FBloco, "IDLAN");
    // The rows of an IN list come in no promised order and missing entries leave no gap, so each
    // identifier is mapped to its record number. An identifier selected twice finds the same row
    // both times.
    for (FBloco->First(); !FBloco->Eof(); FBloco->Next())
      FLinhas.insert(id->AsInteger(), FBloco->RecNo());
  }
  // A reference, not a copy: the list must outlive the reader and stay unchanged while it is in
  // use.
  const QStringList& FIds;
  const QString FColunas;
  int FInicio = 0;
  int FLeituras = 0;
  TConsultaBlocos FConsulta;
  // Points into FConsulta, which owns the query; null means that the next request must read.
  TQXSQuery* FBloco = nullptr;
  QHash<int, int> FLinhas;
};

// Those of the entries (a block of the selection) linked by a relation of type 2 or 22 on
// either side.
QSet<int> Vinculados(const QStringList& Ids, TConsultaBlocos& Consulta)
{
  QSet<int> r;
  QVariantList valores{QXSApplication()->GetCodColigada()};
  const QString deUmLado = MarcasIds(Ids, valores);
  // The identifiers are bound a second time because each IN list has markers of its own: 200
  // entries use :2 to :201 and then :202 to :401.
  const QString doOutro = MarcasIds(Ids, valores);
  TQXSQuery* const q =
      Consulta.Abre(QStringLiteral("SELECT IDLAN, IDLANREL FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                   "(TIPOREL = 2 OR TIPOREL = 22) AND (IDLAN IN (%1) OR IDLANREL IN (%2))")
                        .arg(deUmLado, doOutro),
                    valores);
  // Both ends of a relation go into the set, so it can hold identifiers outside the block; the
  // caller only asks about the entry it is checking.
  for (q->First(); !q->Eof(); q->Next())
    r << q->Fields(0)->AsInteger() << q->Fields(1)->AsInteger();
  return r;
}

}  // namespace

// Compares each entry with the first and throws at the first mismatch. Later steps depend on what
// it leaves: FMaxBloqueios, FCalculaIR, FModoIR and the common values of account, branch,
// department, cost centre and tables.
void TfPEmFat::ValidaLancamentos()
{
  // the checks write nothing: the reference rows they read (document types, the country)
  // are read once for the selection
  TLeiturasOperacao leituras;
  TComparativo primeiro;
  FPessoas.clear();
  FMaxBloqueios = 0;
  FCalculaIR = false;
  // the columns the checks, the comparisons and the common values read
  TLeituraLancamentos leitura(
      FLancamentos,
      QStringLiteral("IDLAN, STATUSLAN, STATUSEXTRATO, TEMCHEQUEPARCIAL, NFOUDUP, IDDEVOLUCAO, IDNOTACREDITO, "
                     "VALORNOTACREDITO, VALORDEVOLUCAO, ALTERACAOBLOQUEADA, CNABSTATUS, CLASSIFICACAO, CODTDO, "
                     "PAGREC, TIPOCONTABILLAN, CODMOEVALORORIGINAL, CODCOLCFO, CODCFO, CODRECEITA, CODAPLICACAO, "
                     "IDFAT, NUMBLOQUEIOS, CODCOLCXA, CODCXA, CODFILIAL, CODDEPARTAMENTO, CODCCUSTO, CODTB1PCN, "
                     "CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN"));
  // the links of the selection read a block at a time; once an invoice is cancelled here,
  // entry by entry
  QSet<int> vinculados;
  TConsultaBlocos consultaVinculos;
  TCamposLan campos;
  int blocoLido = -1;
  int blocoVinculos = -1;
  bool relacoesLidas = true;
  for (int i = 0; i < FLancamentos.size(); ++i) {
    Progresso();
    // These blocks are aligned to multiples of 200 and do not depend on the reader's, whose start
    // can shift after a cancellation.
    if (relacoesLidas && i / 200 != blocoVinculos) {
      blocoVinculos = i / 200;
      vinculados = Vinculados(FLancamentos.mid(blocoVinculos * 200, 200), consultaVinculos);
    }
    const int idLan = FLancamentos[i].toInt();
    TDataSet* lan = leitura.Lancamento(i);
    if (!lan)
      throw Exception(QStringLiteral("Lançamento \"%1\" não encontrado.").arg(idLan));
    if (leitura.Leituras() != blocoLido) {
      blocoLido = leitura.Leituras();
      campos.Encontra(lan);
    }
    const TComparativo atual = Comparativo(campos);
    // The first entry is then compared with itself, which satisfies the pairwise checks, so it
    // needs no separate path. Withholding is considered only when it is in use and the entry is
    // payable (2).
    if (i == 0) {
      primeiro = atual;
      FCalculaIR = P()->UsarIRRF && atual.PagRec == 2;
    }
    if (atual.PagRec != primeiro.PagRec)
      throw Exception(QStringLiteral("Os lançamentos selecionados devem ser todos a pagar ou todos a receber."));
    if (atual.Moeda != primeiro.Moeda)
      throw Exception(QStringLiteral("Os lançamentos selecionados devem estar todos na mesma moeda."));
    // Types 1 and 2 form one group and all the others another: 1 with 2 is accepted, 1 with 0 is
    // refused.
    const auto contabil = [](int t) { return t == 1 || t == 2; };
    if (contabil(atual.TipoContabil) != contabil(primeiro.TipoContabil))
      throw Exception(QStringLiteral("Os lançamentos selecionados devem ser todos contábeis ou não contábeis."));
    if (!ClassificacoesCompativeis(primeiro.Classificacao, atual.Classificacao))
      throw Exception(QStringLiteral("Os lançamentos selecionados devem possuir a mesma classificação tributária."));
    if (!IRCompativel(primeiro, atual))
      throw Exception(QStringLiteral("Os lançamentos selecionados não são compatíveis para a geração de IR."));
    if (campos.CodAplicacao->AsString() == u"S")
      throw Exception(
          QStringLiteral("Não foi possível gerar a fatura. O lançamento \"%1\" foi gerado pelo QX Docenta").arg(idLan));
    // The overload with the second argument uses the links read for the block; the other one is
    // used once a cancellation may have made those out of date.
    if (relacoesLidas)
      ValidaFaturamentoLancamento(lan, vinculados.contains(idLan));
    else
      ValidaFaturamentoLancamento(lan);
    if (!campos.IdFat->IsNull() && campos.IdFat->AsInteger() != 0) {
      // The same variant carries the question and the answer: it goes in with the entry's
      // identifier and must come back as 6 to go on. Without a handler the answer is 7, which
      // refuses.
      QVariant resposta = idLan;
      if (OnConfirmaRefaturamento)
        OnConfirmaRefaturamento(resposta);
      else
        resposta = 7;
      if (resposta.toInt() != 6)
        throw Exception(QStringLiteral("O lançamento já está faturado."));
      CancelaFatura(campos.IdFat->AsInteger(), true);
      // the cancelled invoice may have held entries still to be checked
      leitura.Esquece();
      relacoesLidas = false;
      // The entry is read again after the cancellation, starting a new block at this position, and
      // its fields are found again. Recording the read number then spares the next entry a
      // repeated lookup.
      lan = leitura.Lancamento(i);
      if (!lan)
        throw Exception(QStringLiteral("Lançamento \"%1\" não encontrado.").arg(idLan));
      blocoLido = leitura.Leituras();
      campos.Encontra(lan);
    }
    if (FCalculaIR) {
      // the entry's own document type, read in the current company (the entry dataset is still closed)
      const int tipoDoc = TipoDocEDevolucao(campos.CodTdo->AsString(), nullptr);
      const int classe = atual.Classificacao;
      // One entry that meets any of these conditions turns the calculation off for the whole
      // invoice, and nothing turns it on again. The relation test comes after the cheaper ones and
      // is skipped when they already decide.
      if (tipoDoc == 5 || tipoDoc == 10 || (classe >= 18 && classe <= 21) || LanTemRelacaoTipo11(idLan) ||
          atual.Pessoa == u"F")
        FCalculaIR = false;
    }
    FMaxBloqueios = qMax(FMaxBloqueios, campos.NumBloqueios->AsInteger());
    ComparaComuns(campos, i == 0);
  }
  // Written only after all the entries have passed, so a refused selection leaves these parameters
  // as they were.
  Edita(CDSFatura);
  FatCampo(CDSFatura, "NumBloqueios")->SetValue(FMaxBloqueios);
  FatCampo(CDSFatura, "Classificacao")->SetValue(primeiro.Classificacao);
  // The two accounting types are stored as 2 and anything else as 0.
  FatCampo(CDSFatura, "TipoContabilLan")->SetValue(primeiro.TipoContabil == 1 || primeiro.TipoContabil == 2 ? 2 : 0);
  CDSFatura->Post();
}

// Adds up the taxes of the selection, one row for each tax and retention code. Amounts and bases
// are summed, but the rate is a plain average of the rows: 1 and 3 give 2, whatever their bases.
void TfPEmFat::SomaTributos()
{
  Esvazia(CDSTrbLan);
  // the identifiers bound, so that a selection of a usual size keeps its statement's text;
  // a very long one is written out
  constexpr int kMaxMarcas = 1000;
  QVariantList valores{Coligada()};
  // Up to 1000 entries are bound after the company; above that the identifiers go into the text
  // itself, each converted to a number first.
  const QString ids = FLancamentos.size() <= kMaxMarcas ? MarcasIds(FLancamentos, valores) : ListaIds(FLancamentos);
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       " SELECT CODTRB, CODRETENCAO, SUM(VALOR) VALOR, SUM(BASEDECALCULO) BASEDECALCULO, AVG(ALIQUOTA) "
                       "ALIQUOTA   FROM FTRBLAN (NOLOCK)  WHERE CODCOLIGADA = :1 AND IDLAN IN (%1)  GROUP BY CODTRB, "
                       "CODRETENCAO ")
                       .arg(ids),
                   valores);
  for (q->First(); !q->Eof(); q->Next()) {
    CDSTrbLan->Append();
    for (const char* c : {"CODTRB", "ALIQUOTA", "CODRETENCAO", "BASEDECALCULO", "VALOR"})
      FatCampo(CDSTrbLan, c)->SetValue(FatCampo(q.get(), c)->Value());
    CDSTrbLan->Post();
  }
}

// Rebuilds the header sums from the entries, so running it again does not add to earlier results.
// It also finds the formulas that all the entries share and hands them to the parameters.
void TfPEmFat::SomaLancamentos()
{
  Edita(qFat);
  for (const char* c : kValores)
    Escreve(FatCampo(qFat, c), 0);
  FTotalBruto = Currency();
  FTotalMulta = Currency();
  const char* const formulas[] = {"FormulaJuros",    "FormulaDesconto", "FormulaMulta",    "FormulaCapitalizacao",
                                  "FormulaValorOp1", "FormulaValorOp2", "FormulaValorOp3", "FormulaValorOp4",
                                  "FormulaValorOp5", "FormulaValorOp6", "FormulaValorOp7", "FormulaValorOp8"};
  // each formula's text of the first entry, and whether every entry has it; a formula that
  // already differs is not read again
  QString textos[12];
  bool iguais[12];
  std::fill(std::begin(iguais), std::end(iguais), true);
  int diferentes = 0;
  bool algum = false;
  // the header's sums kept aside, rounded at each entry, and written once
  TField* cabecalho[11] = {};
  Currency somas[11];
  bool somadas[11] = {};
  for (int n = 0; n < 11; ++n) {
    // The starting point is the field's value after the reset above: zero, or the existing value
    // when the field is read-only.
    cabecalho[n] = FatCampo(qFat, kValores[n]);
    somas[n] = cabecalho[n]->AsCurrency();
  }
  const auto somaEm = [&](int Indice, Currency V) {
    if (cabecalho[Indice]->ReadOnly)
      return;
    // Rounding happens at each entry, not at the end. With two decimals, 10.004 twice gives 10.00
    // and then 20.00, while rounding the full sum of 20.008 would give 20.01.
    somas[Indice] = R(somas[Indice] + V);
    somadas[Indice] = true;
  };
  TLeituraLancamentos leitura(
      FLancamentos,
      QStringLiteral("VALORORIGINAL, VALORIRRF, VALORINSS, VALORSESTSENAT, VALOROP1, VALOROP2,        VALOROP3, "
                     "VALOROP4, VALOROP5, VALOROP6, VALOROP7, VALOROP8,        VALORJUROS, VALORDESCONTO, VALORMULTA, "
                     "CLASSIFICACAO,        FORMULAJUROS, FORMULADESCONTO, FORMULAMULTA, FORMULACAPITALIZACAO,        "
                     " FORMULAVALOROP1, FORMULAVALOROP2, FORMULAVALOROP3, FORMULAVALOROP4,        FORMULAVALOROP5, "
                     "FORMULAVALOROP6, FORMULAVALOROP7, FORMULAVALOROP8, IDLAN"));
  // the fields of a block found once
  enum { kOriginal, kIRRF, kINSS, kSestSenat, kMulta, kClassificacao, kCampos };
  TField* campos[kCampos] = {};
  TField* valores[11] = {};
  TField* textosCampos[12] = {};
  int leituras = -1;
  // In the mode flagged by FModoIR, the income tax of the entries is not deducted from the header
  // value.
  const bool usaIR = P()->UsarIRRF && !FModoIR, usaINSS = P()->GerarINSSAutomatico;
  for (int i = 0; i < FLancamentos.size(); ++i) {
    TDataSet* const q = leitura.Lancamento(i);
    // An entry that no longer exists adds nothing here; ValidaLancamentos is the step that stops
    // on it.
    if (!q)
      continue;
    if (leitura.Leituras() != leituras) {
      leituras = leitura.Leituras();
      const char* const nomes[kCampos] = {"VALORORIGINAL",  "VALORIRRF",  "VALORINSS",
                                          "VALORSESTSENAT", "VALORMULTA", "CLASSIFICACAO"};
      for (int c = 0; c < kCampos; ++c)
        campos[c] = FatCampo(q, nomes[c]);
      for (int n = 0; n < 11; ++n)
        valores[n] = FatCampo(q, kValores[n]);
      // The parameter field names in upper case are the entry's column names: FormulaJuros reads
      // FORMULAJUROS.
      for (int k = 0; k < 12; ++k)
        textosCampos[k] = FatCampo(q, QString::fromLatin1(formulas[k]).toUpper());
    }
    const Currency valorOriginal = campos[kOriginal]->AsCurrency();
    // The gross total takes the value before deductions and without rounding.
    FTotalBruto += valorOriginal;
    Currency valor = R(valorOriginal);
    if (usaIR)
      valor -= R(campos[kIRRF]->AsCurrency());
    // With both deductions active, 1000 less 15 of income tax, 110 of INSS and 25 of SEST/SENAT
    // gives 850. An entry of classification 7 skips the last two and stays at 985.
    if (usaINSS && campos[kClassificacao]->AsInteger() != 7)
      valor = valor - R(campos[kINSS]->AsCurrency()) - R(campos[kSestSenat]->AsCurrency());
    somaEm(0, valor);
    for (int n = 1; n <= 8; ++n)
      if (ValorOpEmUso(n))
        somaEm(n, valores[n]->AsCurrency());
    somaEm(9, valores[9]->AsCurrency());
    somaEm(10, valores[10]->AsCurrency());
    // Kept in a member rather than in the header sums, since the header shows the penalty through
    // the calculated field.
    FTotalMulta = R(FTotalMulta + campos[kMulta]->AsCurrency());
    // The first entry found supplies the reference texts, and later ones can only rule a formula
    // out. Once all twelve differ, the comparison stops.
    if (!algum) {
      algum = true;
      for (int k = 0; k < 12; ++k)
        textos[k] = textosCampos[k]->AsString();
    } else if (diferentes < 12)
      for (int k = 0; k < 12; ++k)
        if (iguais[k] && !(textos[k].isEmpty() && textosCampos[k]->IsNull()) &&
            textosCampos[k]->AsString() != textos[k]) {
          iguais[k] = false;
          ++diferentes;
        }
  }
  // Only sums that received a value are written, which also leaves read-only header fields alone.
  for (int n = 0; n < 11; ++n)
    if (somadas[n])
      cabecalho[n]->SetValue(QVariant::fromValue(somas[n]));
  // The header can be summed without open parameters; the formulas are then dropped.
  if (!CDSFatura->Active())
    return;
  Edita(CDSFatura);
  for (int k = 0; k < 12; ++k) {
    // Formulas 0 to 3 are general; 4 to 11 belong to optional values 1 to 8, hence k - 3. Those of
    // values not in use are left alone.
    if (k >= 4 && !ValorOpEmUso(k - 3))
      continue;
    TField* f = FatCampo(CDSFatura, formulas[k]);
    const bool comum = algum && iguais[k];
    // The lock may come from an earlier run, so it is lifted before writing. A formula shared by
    // the entries stays editable; one that differs is emptied and locked.
    f->ReadOnly = false;
    f->SetAsString(comum ? textos[k] : QString());
    f->ReadOnly = !comum;
  }
  CDSFatura->Post();
}

// Without Padrao only the sums, the direction and the currency are written. With it, the party's
// defaults, the common values and the first entry's data follow.
void TfPEmFat::PreencheCabecalho(bool Padrao)
{
  Edita(qFat);
  SomaLancamentos();
  if (Padrao) {
    // The defaults come before the common values, which fill the branch, department, cost centre
    // and tables only where the defaults left them empty.
    PadraoClienteFornecedor();
    AplicaValoresComuns();
  }
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT PAGREC, CODMOEVALORORIGINAL, DATAOP1, DATAOP2, DATAOP3, DATAOP4,        DATAOP5, "
                       "CAMPOALFAOP1, CAMPOALFAOP2, CAMPOALFAOP3, MESDECOMPETENCIA,        CODCCUSTO, CODDEPARTAMENTO, "
                       "SEGUNDONUMERO FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                   {Coligada(), FLancamentos.first().toInt()});
  Edita(qFat);
  FatCampo(qFat, "PAGREC")->SetValue(FatCampo(q.get(), "PAGREC")->Value());
  Escreve(FatCampo(qFat, "SIMBMOEDA"), FatCampo(q.get(), "CODMOEVALORORIGINAL")->Value());
  if (!Padrao)
    return;
  Edita(CDSFatura);
  const char* const copiados[][2] = {
      {"DATAOP1", "DataOp1"},           {"DATAOP2", "DataOp2"},           {"DATAOP3", "DataOp3"},
      {"DATAOP4", "DataOp4"},           {"DATAOP5", "DataOp5"},           {"CAMPOALFAOP1", "CampoAlfaOp1"},
      {"CAMPOALFAOP2", "CampoAlfaOp2"}, {"CAMPOALFAOP3", "CampoAlfaOp3"}, {"MESDECOMPETENCIA", "MesDeCompetencia"}};
  // A single entry passes its own dates, texts, cost centre and department to the invoice, over
  // the defaults set above. With several there is no one source, so the dates and texts are
  // cleared while the cost centre and department stay as they are.
  if (FLancamentos.size() == 1) {
    for (const auto& c : copiados)
      Escreve(FatCampo(CDSFatura, c[1]), FatCampo(q.get(), c[0])->Value());
    Escreve(FatCampo(CDSFatura, "CodCCusto"), FatCampo(q.get(), "CODCCUSTO")->Value());
    Escreve(FatCampo(CDSFatura, "CodDepartamento"), FatCampo(q.get(), "CODDEPARTAMENTO")->Value());
    // Goes to the header, from which InicializaParametros copies it to the parameters.
    Escreve(FatCampo(qFat, "SEGUNDONUMERO"), FatCampo(q.get(), "SEGUNDONUMERO")->Value());
  } else {
    for (const auto& c : copiados)
      Escreve(FatCampo(CDSFatura, c[1]), QVariant());
    Escreve(FatCampo(CDSFatura, "SegundoNumero"), QVariant());
  }
  CDSFatura->Post();
}

void TfPEmFat::PadraoClienteFornecedor()
{
  const auto q =
      OpenSQLQuery(QStringLiteral(
                       "SELECT * FROM FCFODEF (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCOLCFO = :2 AND CODCFO = :3"),
                   {Coligada(), FatCampo(qFat, "CODCOLCFO")->Value(), FatCampo(qFat, "CODCFO")->AsString()});
  // A party without a defaults row leaves header and parameters untouched.
  if (q->IsEmpty())
    return;
  Edita(CDSFatura);
  for (int n = 1; n <= 5; ++n)
    if (TabelaEmUso(n))
      FatCampo(CDSFatura, QStringLiteral("CodTb%1Pcn").arg(n))
          ->SetValue(FatCampo(q.get(), QStringLiteral("CODTB%1PCN").arg(n))->Value());
  if (P()->UsarCCusto)
    FatCampo(CDSFatura, "CodCCusto")->SetValue(FatCampo(q.get(), "CODCCUSTO")->Value());
  // The default branch is used only when the header has none. This must precede the department
  // test below, which compares the header's branch.
  if (FatCampo(qFat, "CODFILIAL")->IsNull()) {
    Edita(qFat);
    FatCampo(qFat, "CODFILIAL")->SetValue(FatCampo(q.get(), "CODFILIAL")->Value());
    FatCampo(CDSFatura, "CodFilial")->SetValue(FatCampo(q.get(), "CODFILIAL")->Value());
  }
  if (P()->UsarDepartamento) {
    // The default department is accepted only for the branch it was registered with. On another
    // branch the field is cleared, so that it does not keep a department of the wrong one.
    if (FatCampo(q.get(), "CODFILIAL")->AsInteger() == FatCampo(qFat, "CODFILIAL")->AsInteger())
      FatCampo(CDSFatura, "CodDepartamento")->SetValue(FatCampo(q.get(), "CODDEPARTAMENTO")->Value());
    else
      FatCampo(CDSFatura, "CodDepartamento")->Clear();
  }
  CDSFatura->Post();
}

void TfPEmFat::AplicaValoresComuns()
{
  Edita(CDSFatura);
  const auto vazio = [this](const char* c) {
    TField* f = FatCampo(CDSFatura, c);
    return f->IsNull() || f->AsString().isEmpty();
  };
  // Unlike the values below, the account is written without testing for an empty field.
  if (FCaixa.Igual) {
    FatCampo(CDSFatura, "CodColCxa")->SetValue(FCaixa.Coligada);
    FatCampo(CDSFatura, "CodCxa")->SetValue(FCaixa.Valor);
  }
  if (FFilial.Igual && vazio("CodFilial"))
    FatCampo(CDSFatura, "CodFilial")->SetValue(FatCampo(qFat, "CODFILIAL")->Value());
  if (FDepto.Igual && P()->UsarDepartamento && vazio("CodDepartamento"))
    FatCampo(CDSFatura, "CodDepartamento")->SetValue(FDepto.Valor);
  if (FCCusto.Igual && P()->UsarCCusto && vazio("CodCCusto"))
    FatCampo(CDSFatura, "CodCCusto")->SetValue(FCCusto.Valor);
  for (int n = 1; n <= 5; ++n) {
    // The array must stay alive while vazio and FatCampo use the pointer taken from it, hence the
    // named variable.
    const QByteArray nome = QStringLiteral("CodTb%1Pcn").arg(n).toLatin1();
    if (FTabelas[n - 1].Igual && TabelaEmUso(n) && vazio(nome.constData()))
      FatCampo(CDSFatura, nome.constData())->SetValue(FTabelas[n - 1].Valor);
  }
  CDSFatura->Post();
}

// Completes the parameters from the header, so the header must already have its sums and
// direction. MantemFilialEmissao keeps the branch and issue date already in the parameters, for a
// caller that set them beforehand.
void TfPEmFat::InicializaParametros(bool MantemFilialEmissao)
{
  Edita(CDSFatura);
  FatCampo(CDSFatura, "CodColigada")->SetValue(Coligada());
  FatCampo(CDSFatura, "CodColCfo")->SetValue(FatCampo(qFat, "CODCOLCFO")->Value());
  FatCampo(CDSFatura, "CodCfo")->SetValue(FatCampo(qFat, "CODCFO")->Value());
  FatCampo(CDSFatura, "IdFat")->SetValue(FatCampo(qFat, "IDFAT")->Value());
  FatCampo(CDSFatura, "PagRec")->SetValue(FatCampo(qFat, "PAGREC")->Value());
  FatCampo(CDSFatura, "SegundoNumero")->SetValue(FatCampo(qFat, "SEGUNDONUMERO")->Value());
  FatCampo(CDSFatura, "NfOuDup")->SetValue(3);
  FatCampo(CDSFatura, "CodMoeValorOriginal")->SetValue(FatCampo(qFat, "SIMBMOEDA")->Value());
  CDSFatura->Post();
  TQXSPlugin* plugins = QXSPlugin();
  if (plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnInicializaDadosFat"))) {
    TStringList lista;
    for (const QString& s : FLancamentos)
      lista.Add(s);
    // The list passed by pointer is local, so it is valid for the plug-in only during the call.
    TplgOnInicializaDadosFat p;
    p.Fatura = qFat;
    p.Lancamentos = &lista;
    plugins->Commands()->Execute(QStringLiteral("ccOnInicializaDadosFat"), false, &p);
  }
  // Runs after the plug-in, which receives the header and may change its number, so that the base
  // number is derived from the final one.
  AjustaNumeroBase();
  Edita(CDSFatura);
  Lancamento()->PreencheCodigoReceita(CDSFatura);
  if (!MantemFilialEmissao) {
    FatCampo(CDSFatura, "CodFilial")->SetValue(FatCampo(qFat, "CODFILIAL")->Value());
    FatCampo(CDSFatura, "DataEmissao")->SetValue(FatCampo(qFat, "DATAEMISSAO")->Value());
  }
  CDSFatura->Post();
  // Raised after the post, so the command finds the parameters complete and out of edit mode.
  PluginFatura(QStringLiteral("ccOnAfterInicializaFatura"));
}
