// The defaults of a new movement header and the rights checks of the header service.
#include "MDDadosApp.h"
#include "MDLookup.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDuMovUtil.h"
#include "MDParametros.h"
#include "MDPermissTMvUsr.h"
#include "MDPermissao.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"

namespace {

// The type's value of a column; NULL when the type holds none.
QVariant MovDefValorTipo(const TTMV* Tmv, const char* Coluna)
{
  const TTMVItem* i = Tmv->Campo(QLatin1String(Coluna));
  return i->Nulo() ? QVariant() : i->GetAsVariant();
}

// An empty text counts as empty just like NULL, so a field holding "" still gets its default.
bool MovDefVazio(const TField* Campo) { return Campo->IsNull() || Campo->AsString().isEmpty(); }

QDateTime MovDefAgoraServidor() { return QDateTime(GetServerDate(), GetServerTimeOnly()); }

// Builds a numbered column name, so "EDICAOTB%dFATMOV" with 3 gives "EDICAOTB3FATMOV". The bytes
// are returned by value; callers may use constData() within the same full expression, but must not
// keep the pointer after it.
QByteArray MovDefColuna(const char* Formato, int N) { return QString::asprintf(Formato, N).toLatin1(); }

// The header date that a date-choice column ("0" to "3") names; NULL for other values.
QVariant MovDefDataEscolhida(TDataSet* Header, const QString& Escolha)
{
  // The position in this array is the choice itself, so the order must not change: "2" gives
  // DATAEXTRA1, while "4", "-1" or an empty text gives NULL.
  static const char* const campos[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
  bool ok = false;
  const int n = Escolha.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 3)
    return QVariant();
  return Header->FieldByName(QLatin1String(campos[n]))->Value();
}

}  // namespace

void TMovService::PodeIncluir(int ModoOperacao)
{
  // The listed modes insert without asking for a right. Modes 0, 2, 3, 7, 8 and the rest fall to
  // the gate, which refuses by raising, so a plain return means the insert may go on.
  switch (ModoOperacao) {
  case 1:
  case 4:
  case 5:
  case 6:
  case 9: return;
  default: TPermissao::VerificaPermissaoMovimentos(OpMov::Incluir, FCodTmv, false, quint8(ModoOperacao));
  }
}

bool TMovService::PodeAlterar(int ModoOperacao, int MovImpresso, int StsEmail, bool Novo)
{
  // The mode decides before any right is read: 1 to 6 may always change, 9 never. Other modes,
  // such as 0, depend on the user's rights below.
  if (ModoOperacao >= 1 && ModoOperacao <= 6)
    return true;
  if (ModoOperacao == 9)
    return false;
  // A printed or e-mailed movement is checked for the change right together with both marks, even
  // when it is new. This test must therefore stand before the one that lets a new movement pass
  // with the insert right.
  if (MovImpresso == 1 || StsEmail == 1)
    return TPermissTMvUsr::TemPermissao(OpMov::Alterar, FCodTmv, MovImpresso, StsEmail);
  return TPermissTMvUsr::TemPermissao(Novo ? OpMov::Incluir : OpMov::Alterar, FCodTmv, 0, 0);
}

namespace {

// The gate's answer as a Boolean: a refusal is False; a failing database and an operation
// word the gate does not know are faults, not refusals, and reach the caller.
bool MovDefPassa(const QString& Operacao, int IdMov)
{
  // The gate gets the movement's id as text here, whereas PodeIncluir hands it the type code.
  // Handlers are tried in order, so the two that rethrow must stay ahead of the general one, which
  // would otherwise turn their faults into a plain refusal.
  try {
    TPermissao::VerificaPermissaoMovimentos(Operacao, QString::number(IdMov), false, 0);
    return true;
  } catch (const EDatabaseError&) {
    throw;
  } catch (const EOperacaoMovimentoDesconhecida&) {
    throw;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

bool TMovService::PodeAlterarPecuno(int IdMov) { return MovDefPassa(OpMov::AlterarPecuno, IdMov); }

bool TMovService::PodeAlterarContabilidade(int IdMov) { return MovDefPassa(OpMov::AlterarContabilidade, IdMov); }

int TMovService::NovoIdMov() { return NovoIdMovLivre(MdDadosApp()->GetCodColigada()); }

// Fills the header in a fixed order in which later steps read or replace what earlier ones wrote:
// the branch, the delivery date, the first seller and the freight message can each be set more
// than once. Moving a block can change the result even though each block looks independent.
void TMovService::PreencheDefaults(TDataSet* Header, int ModoOperacao)
{
  const TTMV* tmv = Tmv();
  const TRegraTMV t(tmv);
  // Checked before the first write, so missing parameters leave the header without half of its
  // defaults.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    throw EExceptionMov(QStringLiteral("Parâmetros gerais do módulo não encontrados."));
  const auto campo = [Header](const char* Nome) { return CampoMov(Header, QLatin1String(Nome)); };
  const auto poe = [&campo](const char* Nome, const QVariant& Valor) { SetFieldValueVariant(campo(Nome), Valor); };
  const auto doTipo = [&](const char* Nome, const char* Coluna) { poe(Nome, MovDefValorTipo(tmv, Coluna)); };
  // Two different days are in use: the application's base date for creation, exit and the extra
  // dates, and the local clock's date for emission and delivery. They differ when the user works
  // with another base date.
  const QDate dataBase = MdDadosApp()->GetDataBase();
  const QDate hoje = QDate::currentDate();
  const bool vendedorLogin = tmv->UsaVersao3();

  // 1-2: type, branch, series, cash account
  poe("CODTMV", FCodTmv);
  // A first value; the type's own branch replaces it further down when EDICAOFILIAL is "M".
  poe("CODFILIAL", FFilial);
  poe("SERIE", tmv->SeriePrincipal());
  poe("CODCOLCXA", MdDadosApp()->GetCodColigada());
  // The cash account comes from the type when all four conditions hold; otherwise CODCOLCXA keeps
  // the current company written just above and CODCXA is not touched.
  if (t.Inteiro("FATURA") == 1 && t.Inteiro("FATURAMANUTENCAO") == 1 && t.Usado("BUSCARCAIXALAN") &&
      t.Preenchido("CODCXALAN")) {
    doTipo("CODCOLCXA", "CODCOLCXA");
    doTipo("CODCXA", "CODCXALAN");
  }

  // 3-5: status, numbering, creation
  if (t.Igual("STATUSINICIAL", "R"))
    poe("STATUS", QStringLiteral("R"));
  else if (t.Ligado("GERAMOVPED") || t.Ligado("FATURA"))
    poe("STATUS", QStringLiteral("A"));
  else
    poe("STATUS", QStringLiteral("N"));
  poe("GERADOPORLOTE", 0);
  // Mode 5 is left out, so a header created in that mode does not get the unnumbered mark even
  // when the type's numbering is "M".
  if (t.Igual("EDICAONUMEROMOV", "M") && ModoOperacao != 5) {
    // "S"; a numeric column holds the mark as 1
    TField* naoNumerado = campo("NAONUMERADO");
    const bool texto = naoNumerado->DataType == ftString || naoNumerado->DataType == ftFixedChar ||
                       naoNumerado->DataType == ftWideString || naoNumerado->DataType == ftMemo;
    poe("NAONUMERADO", texto ? QVariant(QStringLiteral("S")) : QVariant(1));
  }
  poe("DATACRIACAO", QDateTime(dataBase, QTime(0, 0)));
  poe("USUARIOCRIACAO", MdDadosApp()->GetCodUsuario());

  // 6-8: dates
  if (t.Ligado("DTEMISSAOBRANCO") && t.Igual("EDICAODATAEMISSAO", "E"))
    campo("DATAEMISSAO")->Clear();
  else
    poe("DATAEMISSAO", QDateTime(hoje, QTime(0, 0)));
  if (t.Ligado("USAHORARIOEMISSAO"))
    poe("HORARIOEMISSAO", MovDefAgoraServidor());
  if (t.Inteiro("USAHORASAIDA") != 0 && t.Usado("EDICAOSAIDA"))
    poe("HORASAIDA", MovDefAgoraServidor());
  // Writes a date at midnight when the type uses the field and its default column is not "N". With
  // "N" the field is left as it was, not cleared.
  const auto dataPadrao = [&](const char* Campo, const char* Edicao, const char* Padrao, const QDate& Data) {
    if (t.Usado(Edicao) && !t.Igual(Padrao, "N"))
      poe(Campo, QDateTime(Data, QTime(0, 0)));
  };
  dataPadrao("DATASAIDA", "EDICAOSAIDA", "DATASAIDA", dataBase);
  dataPadrao("DATAEXTRA1", "EDICAODIGIT", "DATADIGIT", dataBase);
  dataPadrao("DATAEXTRA2", "EDICAODATA", "DATADATA", dataBase);
  dataPadrao("DATAENTREGA", "EDICAOENTREGA", "DATAENTREGA", hoje);

  // 9-14: currency, customer/supplier, branch, locations
  doTipo("CODMOEVALORLIQUIDO", "CODMOEDA");
  // Takes the party from the type when its kind is "C" or "F" and both key columns are filled, so
  // that company and code are never written one without the other. The same pair also goes to the
  // two NATUREZA fields.
  const auto parte = [&](const char* Tipo, const char* ColunaColigada, const char* ColunaCfo) {
    const QString tipo = t.Texto(Tipo);
    if ((tipo == QLatin1String("C") || tipo == QLatin1String("F")) && t.Preenchido(ColunaColigada) &&
        t.Preenchido(ColunaCfo)) {
      doTipo("CODCOLCFO", ColunaColigada);
      doTipo("CODCOLCFONATUREZA", ColunaColigada);
      doTipo("CODCFO", ColunaCfo);
      doTipo("CODCFONATUREZA", ColunaCfo);
    }
  };
  parte("TIPOEMITENTE", "CODCOLCFOEMISSAO", "CODCFOEMISSAO");
  // Runs second on the same four fields, so when the type names both an issuer and a recipient,
  // the recipient's party remains.
  parte("TIPODESTIN", "CODCOLCFODESTIN", "CODCFODESTIN");
  if (t.Igual("EDICAOFILIAL", "M"))
    doTipo("CODFILIAL", "CODFILIAL");
  // "M" writes the type's location even when it is empty; "E" needs a filled one.
  if (t.Igual("EDICAOLOCALESTOQUE", "M") || (t.Igual("EDICAOLOCALESTOQUE", "E") && t.Preenchido("CODLOC")))
    doTipo("CODLOC", "CODLOC");
  // For "N" the destination branch is copied from the header, so this must follow the step that
  // may replace CODFILIAL.
  if (t.Igual("EDICAOLOCALESTOQUEDESTINO", "M")) {
    doTipo("CODFILIALDESTINO", "CODFILIALDESTINO");
    doTipo("CODLOCDESTINO", "CODLOCDESTINO");
  } else if (t.Igual("EDICAOLOCALESTOQUEDESTINO", "N"))
    poe("CODFILIALDESTINO", campo("CODFILIAL")->Value());
  if (t.Igual("EDICAOLOCALSAIDA", "M")) {
    doTipo("CODFILIALENTREGA", "CODFILIALSAIDA");
    doTipo("CODLOCENTREGA", "CODLOCALSAIDA");
  }

  // 15: sellers and representative
  if (t.Usado("EDICAOVEN1"))
    doTipo("CODVEN1", "CODVEN1");
  // The commission is also filled when the seller comes from the login, even if the type does not
  // use the commission field.
  if (t.Usado("EDICAOCOMISVEN1") || vendedorLogin)
    doTipo("PERCCOMISSAO", "PERCCOMISVEN1");
  if (t.Usado("EDICAOVEN2"))
    doTipo("CODVEN2", "CODVEN2");
  if (t.Usado("EDICAOCOMISVEN2")) {
    // A commission other than zero that is already in the header is kept; NULL and 0 both count as
    // not given.
    TField* comissao2 = campo("PERCCOMISSAOVEN2");
    if (comissao2->IsNull() || comissao2->AsFloat() == 0.0)
      doTipo("PERCCOMISSAOVEN2", "PERCCOMISVEN2");
  }
  if (t.Usado("EDICAOVEN3"))
    doTipo("CODVEN3", "CODVEN3");
  if (t.Usado("EDICAOVEN4"))
    doTipo("CODVEN4", "CODVEN4");
  if (t.Usado("EDICAOREPR"))
    doTipo("CODRPR", "CODRPR");
  if (t.Usado("EDICAOCOMISREPR"))
    doTipo("COMISSAOREPRES", "PERCCOMISREPR");

  // 16-19: transport, texts, payment, optional tables, free fields
  const struct {
    const char *Campo, *Switch, *Coluna;
  } textos[] = {{"CODTRA", "EDICAOTRANSP", "CODTRA"},
                {"CODTRA2", "EDICAOTRANSP2", "CODTRA2"},
                {"VIADETRANSPORTE", "EDICAOVIATRANSP", "VIATRANSPORTE"},
                {"OBSERVACAO", "EDICAOOBSERVACAO", "OBSERVACAO"},
                {"MARCA", "EDICAOMARCAVOL", "MARCAVOL"},
                {"ESPECIE", "EDICAOESPECIEVOL", "ESPECIEVOL"}};
  // Each row pairs a header field with the switch that allows it and the type column that feeds
  // it; a further text needs just a new row.
  for (const auto& x : textos)
    if (t.Ligado(x.Switch))
      doTipo(x.Campo, x.Coluna);
  if (t.Usado("EDICAOCONDPGTO"))
    doTipo("CODCPG", "CODCPG");
  for (int n = 1; n <= 5; ++n)
    if (t.Ligado(MovDefColuna("EDICAOTB%dFATMOV", n).constData()))
      doTipo(MovDefColuna("CODTB%dFAT", n).constData(), MovDefColuna("CODTB%dFATMOV", n).constData());
  for (int n = 1; n <= 3; ++n)
    if (t.Ligado(MovDefColuna("USACAMPOLIVMOV%d", n).constData()))
      doTipo(MovDefColuna("CAMPOLIVRE%d", n).constData(), MovDefColuna("CAMPOLIVMOV%d", n).constData());

  // 20: messages
  if (p->VinculaNatMen() && t.Ligado("USARELACNATMEN")) {
    // An empty nature is looked up as 0. In this branch the messages come from the nature's row,
    // and the type's own message columns are not used.
    TField* natureza = campo("IDNAT");
    PreencheMensagensNatureza(Header, natureza->IsNull() ? 0 : natureza->AsInteger());
  } else {
    if (t.Ligado("EDICAODESCMOV"))
      doTipo("CODMENDESCONTO", "CODMENDESCMOV");
    if (t.Ligado("EDICAODESPMOV"))
      doTipo("CODMENDESPESA", "CODMENDESPMOV");
    if (t.Inteiro("USAMENSAGEMMOV1") != 0)
      doTipo("CODMEN", "CODMENMOV1");
    if (t.Inteiro("USAMENSAGEMMOV2") != 0)
      doTipo("CODMEN2", "CODMENMOV2");
  }

  // 21-22: freight kind, delivery term
  const int cifFob = t.Inteiro("INFORMACIFFOB");
  // 2 and 4 give kind 1, 3 and 5 give kind 2, and other values leave the freight fields alone. It
  // runs after the nature messages, so the type's freight message replaces one copied from there.
  if (cifFob == 2 || cifFob == 4) {
    poe("FRETECIFOUFOB", 1);
    if (t.Preenchido("CODMENFRETECIF"))
      doTipo("CODMENFRETE", "CODMENFRETECIF");
  } else if (cifFob == 3 || cifFob == 5) {
    poe("FRETECIFOUFOB", 2);
    if (t.Preenchido("CODMENFRETEFOB"))
      doTipo("CODMENFRETE", "CODMENFRETEFOB");
  }
  if (t.Inteiro("EDICAOPRAZOENTREGA") == 1 && t.Igual("EDICAOENTREGA", "E"))
    poe("PRAZOENTREGA", 0);
  // The term is read back from the header, so it counts whoever filled it. An emission on 10 May
  // with a term of 7 gives delivery on 17 May, replacing the date set earlier; a term of 0 gives
  // the emission day.
  TField* prazo = campo("PRAZOENTREGA");
  TField* emissao = campo("DATAEMISSAO");
  // without an emission date there is nothing to count the term from
  if (!prazo->IsNull() && !emissao->IsNull())
    poe("DATAENTREGA", emissao->AsDateTime().addDays(prazo->AsInteger()));

  // 23-28: kind, cost centre, department, accounting lot, flags
  doTipo("TIPO", "TIPOIDENTIFIC");
  if (t.Ligado("EDITACCUSTO"))
    doTipo("CODCCUSTO", "CODCCUSTO");
  if (t.Inteiro("EDICAODEPARTAMENTO") == 1 && t.Igual("EDICAOFILIAL", "M"))
    doTipo("CODDEPARTAMENTO", "CODDEPTODEFAULTMOV");
  // Offline accounting clears the lot even when the type names one.
  if (!t.Preenchido("CODLOTERATIUM") || p->ContabilizarOffLine())
    campo("CODLOTE")->Clear();
  else
    doTipo("CODLOTE", "CODLOTERATIUM");
  for (const char* c : {"MOVIMPRESSO", "DOCIMPRESSO", "FATIMPRESSA"})
    poe(c, 0);
  doTipo("SUBSERIE", "SUBSERIE");
  if (!t.Igual("TIPOCONSUMO", "0"))
    doTipo("TIPOCONSUMO", "TIPOCONSUMO");
  poe("STATUSEXPORTCONT", 0);
  poe("GERADOPORCONTATRABALHO", 0);
  poe("GEROUCONTATRABALHO", p->UsaContaTrabalho() && t.Igual("USACONTATRABALHO", "A") ? 1 : 0);
  for (const char* c :
       {"INDUSOOBJ", "INTEGRADOHAVRO", "VINCULADOESTOQUEFL", "CONTORCAMENTOANTIGO", "INTEGRADOAUTOMACAO"})
    poe(c, 0);

  // 29-33: login seller, document type, insurance, appropriation, billing
  if (vendedorLogin) {
    // Comes after the type's seller so that the login's seller wins; when the user has none, the
    // type's stays.
    const QString vendedor = BuscaVendedorUsuario(QString());
    if (!vendedor.isEmpty())
      poe("CODVEN1", vendedor);
  }
  // A document type already in the header is kept.
  if (MovDefVazio(campo("CODTDO")))
    doTipo("CODTDO", "CODTDO");
  // One type column, SEGURODEFAULT, serves as a percentage for "P" and as an amount otherwise.
  if (t.Inteiro("EDICAOSEGURO") == 1) {
    if (t.Igual("TIPOSEGURO", "P"))
      doTipo("PERCENTUALSEGURO", "SEGURODEFAULT");
    else
      doTipo("VALORSEGURO", "SEGURODEFAULT");
  }
  // The value depends on the field's Visible state, so the header's visibility must be settled
  // before the defaults run.
  if (campo("APROPRIADO")->Visible)
    poe("APROPRIADO", 1);
  poe("RECIBONFESTATUS", 0);
  // In mode 3 a type without a first seller leaves the field empty, which also removes a login
  // seller set above.
  if (ModoOperacao == 3 && !t.Preenchido("CODVEN1"))
    campo("CODVEN1")->Clear();
}

void TMovService::PreencheMensagensNatureza(TDataSet* Header, int IdNat)
{
  const TRegraTMV t(Tmv());
  // Reads the nature's messages for the current company. The first row returned is the one copied.
  const std::unique_ptr<TQXSQuery> q = OpenSQLQuery(
      QStringLiteral(
          " SELECT * FROM TNATMEN           WHERE CODCOLIGADA=:CODCOLIGADA  AND IDNAT=:IDNAT               "),
      {MdDadosApp()->GetCodColigada(), IdNat});
  // Without a row the header keeps the messages it has.
  if (q->IsEmpty())
    return;
  // The source column and the header field share one name, and the type's switch for each message
  // decides whether it is copied.
  const auto copia = [&](const char* Campo, bool Quando) {
    if (Quando)
      SetFieldValueVariant(CampoMov(Header, QLatin1String(Campo)), q->FieldByName(QLatin1String(Campo))->Value());
  };
  copia("CODMEN", t.Inteiro("USAMENSAGEMMOV1") != 0);
  copia("CODMEN2", t.Inteiro("USAMENSAGEMMOV2") != 0);
  copia("CODMENDESCONTO", t.Ligado("EDICAODESCMOV"));
  copia("CODMENDESPESA", t.Ligado("EDICAODESPMOV"));
  copia("CODMENFRETE", t.Ligado("EDICAOFRETE"));
}

void TMovService::AtualizaDataMovimento(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  TField* dataMov = CampoMov(Header, QStringLiteral("DATAMOVIMENTO"));
  // Kept before the write below, because the accounting date is compared with the old movement
  // date. In Portugal, with both dates on 10 March and a new date of 15 March, both become the
  // 15th; an accounting date of 12 March would stay.
  const QVariant antiga = dataMov->Value();
  QVariant nova = MovDefDataEscolhida(Header, t.Texto("FLAGDATAMOV"));
  bool ok = false;
  // The choice is parsed again because NULL from the helper has two meanings. A valid choice whose
  // date is empty passes that NULL on, while a text outside 0 to 3 gives the base date.
  const int escolha = t.Texto("FLAGDATAMOV").trimmed().toInt(&ok);
  if (!ok || escolha < 0 || escolha > 3)
    nova = QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0));
  SetFieldValueVariant(dataMov, nova);
  DefineDataContabilizacao(Header, antiga);
}
