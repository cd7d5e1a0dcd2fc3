// The movement service: a new movement, the header rules and the defaults of the header.
#include "MDCacheTMV.h"
#include "MDFinanceiro.h"
#include "MDItmMovService.h"
#include "MDLookup.h"
#include "MDMovRegras.h"
#include "MDMovRotinas.h"
#include "MDMovService.h"
#include "MDContabilMov.h"
#include "MDMovimentoServ.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "PLmCampoCompl.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSDataSetState.h"
#include "QXSSQLUtils.h"
#include "db/TClientDataSet.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "db/TQuery.h"
#include <QtCore/QDateTime>

namespace {

// Writes a default also into a field that is read-only to the user.
void MovPadGrava(TField* Campo, const QVariant& Valor)
{
  // The flag is restored on both paths, so a failing assignment cannot leave the field open to the
  // user.
  const bool leitura = Campo->ReadOnly;
  Campo->ReadOnly = false;
  try {
    Campo->SetValue(Valor);
  } catch (...) {
    Campo->ReadOnly = leitura;
    throw;
  }
  Campo->ReadOnly = leitura;
}

// A field missing from the dataset counts as blank, as does one holding only spaces; callers that
// write must check for null themselves.
bool MovPadVazio(const TField* Campo) { return !Campo || Campo->IsNull() || Campo->AsString().trimmed().isEmpty(); }

void MovPadAtribui(TDataSet* DataSet, const char* Campo, const QVariant& Valor)
{
  // A column the dataset lacks is skipped without error.
  if (TField* f = DataSet->FindField(QLatin1String(Campo)))
    f->SetValue(Valor);
}

}  // namespace

// The defaults gathered from FCFODEF, TRPR or the type.
struct TMovimentoServ::TPadroes {
  // One entry for each of the five optional tables, table n at index n - 1.
  QStringList Tabelas{QString(), QString(), QString(), QString(), QString()};
  QVariant CCusto, Vendedor, Representante, CondPagto, Transp, Transp2, Caixa, ColCaixa, Tdo, Departamento;
  // Zero means no default for both the discount and the freight mode; AtribuiPadroes relies on
  // this.
  double Desconto = 0;
  int CifFob = 0;
};

// Resolves a general parameter by name. Only the name tested below is known; any other, or a
// missing parameter set, gives false, so a new name needs its own branch here.
bool TMovimentoServ::Ligado(const QString& Parametro) const
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    return false;
  if (Parametro == QLatin1String("SobreporValComDefault"))
    return p->SobreporValComDefault();
  return false;
}

void TMovimentoServ::VerificaPermissaoInclusao() { AntesIncluirCabecalho(); }

void TMovimentoServ::InicializaNovoMovimento()
{
  // The check goes first, so an exception from it leaves FIncluindo unset and no header started.
  // FIncluindo is then set before the header is created, and code run by that creation already
  // sees an insertion.
  VerificaPermissaoInclusao();
  HabilitaEdicaoMovimento();
  FIncluindo = true;
  NovoCabecalho();
}

void TMovimentoServ::DefaultsServico(TDataSet* Header)
{
  // runs inside the new header, with its read-only flags lifted
  MovPadAtribui(Header, "INTEGRAAPLICACAO", QXSApplication()->GetCodSistema());
  MovPadAtribui(Header, "IDINTEGRACAO", Header->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  // Open details are refreshed before any default is written, so they follow the new IDMOV and not
  // the previous movement.
  AtualizaDataSets();
  // The order decides who wins. The type's defaults come first, then those of FCFODEF, then those
  // of TRPR, and each normally fills only what is still blank. With SobreporValComDefault on, a
  // later non-blank default replaces an earlier one. The representative may itself come from the
  // first two steps, which is why TRPR is read last.
  CarregaPadroes(nullptr);
  // The read-only flags return here because AtribuiPadroes tests them for some fields, such as the
  // optional tables and the cost centre.
  AplicaRegrasEdicao();
  AplicaPadroesTabela(QStringLiteral("FCFODEF"));
  AplicaPadroesTabela(QStringLiteral("TRPR"));
  if (RegraTmv("USATRBMOV"))
    AdicionaTributosMov();
  AdicionaDadosFiscais();
  if (TDataSet* complemento = DataSet(mcTMovCompl); complemento && complemento->Active())
    PreencheDefaultsCamposCompl(QStringLiteral("TMOVCOMPL"), complemento);
  // Numbering restarts at 1 for each new movement, since the counters belong to the service and
  // would otherwise go on from the previous one.
  FProximoNumeroSequencial = FProximoNSeqItmMov = FProximoNSeqOrigem = FProximoSeqCTRC = 1;
  if (auto* hist = dynamic_cast<TClientDataSet*>(DataSet(mccdsHSTITEM)); hist && hist->Active())
    hist->EmptyDataSet();
}

// Appends one header tax row for each tax of the type. It does not look for rows already there, so
// calling it twice for the same header would repeat them.
void TMovimentoServ::AdicionaTributosMov()
{
  TDataSet* trb = DataSet(mcTTrbMov);
  if (!trb || !FTmv)
    return;
  if (!trb->Active())
    trb->Open();
  TDataSet* cab = DataSet(mcTMov);
  for (int i = 0; i < FTmv->NumTributosMov(); ++i) {
    const TTributoTMV* t = FTmv->GetTributoMov(i);
    trb->Append();
    MovPadAtribui(trb, "CODCOLIGADA", GetCodColigada());
    MovPadAtribui(trb, "IDMOV", cab->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
    // Item numbers start at 1, so 0 keeps these rows apart from those of any item.
    MovPadAtribui(trb, "NSEQITMMOV", 0);
    MovPadAtribui(trb, "EDITADO", 0);
    MovPadAtribui(trb, "CODTRB", t->CodTrb);
    MovPadAtribui(trb, "ALIQUOTA", t->Aliquota.ToDouble());
    // The optional codes are written only when the type has them; otherwise the column stays as
    // Append left it instead of receiving an empty string.
    if (!t->CodRetencao.isEmpty())
      MovPadAtribui(trb, "CODRETENCAO", t->CodRetencao);
    if (!t->CodTrbBase.isEmpty())
      MovPadAtribui(trb, "CODTRBBASE", t->CodTrbBase);
    if (!t->TipoRecolhimento.isEmpty())
      MovPadAtribui(trb, "TIPORECOLHIMENTO", t->TipoRecolhimento);
    // The tax situation is read from TTRBTMV for each tax and stays null where the type has no row
    // for it.
    MovPadAtribui(trb, "SITTRIBUTARIA",
                  ExecSQLValor(QStringLiteral("SELECT SITTRIBUTARIA FROM TTRBTMV(NOLOCK) WHERE CODTMV=:A AND "
                                              "CODTRB=:B AND CODCOLIGADA=:C"),
                               {FCodTmv, t->CodTrb, GetCodColigada()}, QVariant()));
    trb->Post();
  }
}

// Adds the fiscal row of the new header. The header must already have its IDMOV and branch,
// because both are read from it here.
void TMovimentoServ::AdicionaDadosFiscais()
{
  TDataSet* fiscal = DataSet(mcTMovFiscal);
  if (!fiscal)
    return;
  if (!fiscal->Active())
    fiscal->Open();
  fiscal->Append();
  MovPadAtribui(fiscal, "CODCOLIGADA", GetCodColigada());
  MovPadAtribui(fiscal, "IDMOV", DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  MovPadAtribui(fiscal, "OPERACAOCONSUMIDORFINAL", 0);
  MovPadAtribui(fiscal, "DATAINICIOCREDITO", QDateTime::currentDateTime());
  MovPadAtribui(fiscal, "OPERACAOPRESENCIAL", 9);
  MovPadAtribui(fiscal, "CONTRIBUINTECREDENCIADO", FilialContribuinteCredenciado());
  fiscal->Post();
}

int TMovimentoServ::FilialContribuinteCredenciado() const
{
  // the branch's fiscal registry; 0 where it has no row, or where it is not installed
  if (!ExisteTabela(DefaultConnection(), QStringLiteral("DFILIAL")))
    return 0;
  // A header without the column passes a null branch, which matches no row, so the result is 0.
  const TField* filial = DataSet(mcTMov)->FindField(QStringLiteral("CODFILIAL"));
  return ExecSQLValor(QStringLiteral(
                          "SELECT CONTRIBUINTECREDENCIADO FROM DFILIAL WHERE CODCOLIGADA=:1 AND CODFILIAL=:2"),
                      {GetCodColigada(), filial ? filial->AsVariant() : QVariant()}, 0)
      .toInt();
}

// Refreshes the movement's open detail datasets in one call. Closed ones are left closed, so a
// detail that nobody opened costs no query.
void TMovimentoServ::AtualizaDataSets()
{
  static const TMovContextoDataSet lista[] = {mcTItmMovCompl,
                                              mcTMovCompl,
                                              mcTItmMovGrd,
                                              mcTItemHistorico,
                                              mcTMovHistorico,
                                              mcTMovRatCCu,
                                              mcTMovRatDep,
                                              mcTPagamento,
                                              mcTTrbItmMov,
                                              mcTTrbMov,
                                              mcTItmMov,
                                              mcTItensVisao,
                                              mcTItmLotePrd,
                                              mcTCTRC,
                                              mcqRelMovDevolucao,
                                              mcqRelItmMovDevolucao,
                                              mcTItmMovRatCCu,
                                              mcTItmMovRatDep,
                                              mcTItensContratoVisao,
                                              mcTItmNumSerie,
                                              mcTMovDispSeg,
                                              mcTItemMovBEM,
                                              mcTPlugin,
                                              mcTResumoTrbIt,
                                              mcTMovContDeb,
                                              mcTMovContCred,
                                              mcTCTRCMOV,
                                              mcTCTRCInfEntrada,
                                              mcTNFTerceiros,
                                              mcTMovTransp,
                                              mcVHistEPI,
                                              mcVEPI,
                                              mcTItemCupom,
                                              mcTMovFiscal,
                                              mcTNFE,
                                              mcTMovNormaReferenciada,
                                              mcTComponenteCarga,
                                              mcTItmLotePepsUeps};
  QList<TDataSet*> abertos;
  for (TMovContextoDataSet i : lista)
    if (TDataSet* d = DataSet(i); d && d->Active())
      abertos << d;
  RefreshOpenDataSets(abertos);
  if (UsaEventoContabil())
    FContabil->ReabreLancamentos();
  // Outside processing mode the field rules are not reapplied here.
  if (FModoProcessamento)
    AplicaRegrasCampos();
  if (InteiroTmv("TIPOMOVCOMPRAS") == 2)
    CriaListaItensOutrosMov();
}

// Applies the type's rules to the header fields: visibility, read-only state and captions. Several
// steps set the same properties, so a later step overrides an earlier one and the order must be
// kept.
void TMovimentoServ::AplicaRegrasCabecalho()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !FTmv)
    return;
  // This object lives until the method returns, so it covers all the changes below, including an
  // exit by exception.
  const TControlesDesligados controles(cab);
  HabilitaEdicaoMovimento();
  if (TDataSet* hist = DataSet(mccdsHSTMOV))
    if (TField* f = hist->FindField(QStringLiteral("HISTORICO"))) {
      const int e = InteiroTmv("EDICAOHISTORMOV");
      f->Visible = e == 1 || e == 2;
    }
  MovService()->DefineVisiveis(cab);
  MovService()->DefineSomenteLeitura(cab);
  // Comes after DefineVisiveis so that the visibility decided by the service for its own fields
  // replaces whatever that call set.
  DefineCamposServico(cab);
  // The caption of the nature name comes from the general parameters; without them the field keeps
  // the one it has.
  if (TField* nat = cab->FindField(QStringLiteral("CODNOMENAT")))
    if (const TCacheParItemGerais* p = ParametrosGeraisAtuais())
      nat->DisplayLabel = p->NomeNatureza();
  MovService()->DefineRotulos(cab);
  if (FModoProcessamento)
    AplicaRegrasCampos();
}

void TMovimentoServ::DefineCamposServico(TDataSet* Header)
{
  if (!FTmv)
    return;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Needs both the type's edit rule and active stock control; without general parameters the field
  // is hidden.
  if (TField* f = Header->FindField(QStringLiteral("CODFILIALENTREGA")))
    f->Visible = EditavelTmv("EDICAOLOCALSAIDA") && p && p->EstoqueAtivo();
  // Shown only when all three conditions hold. A type such as 3.2.01 hides it whatever its other
  // rules say, and so does a type that requires a client or supplier.
  if (TField* f = Header->FindField(QStringLiteral("CODFILIALDESTINO")))
    f->Visible =
        !FCodTmv.startsWith(QLatin1String("3.2")) && !FTmv->ExigeCfo() && EditavelTmv("EDICAOLOCALESTOQUEDESTINO");
  // The change field appears only if the type edits it and does not check the net value.
  if (TField* f = Header->FindField(QStringLiteral("CALCTROCO")))
    f->Visible = InteiroTmv("EDITATROCO") != 0 && !RegraTmv("CONSISTEVALORLIQUIDO");
}

// Applies the rules that reach beyond the plain header: required location, advance payment,
// numbering, items, freight fields and user permissions. Edit mode is enabled first, and the
// permissions are applied last, on top of what the rules set.
void TMovimentoServ::AplicaRegrasCampos()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !FTmv)
    return;
  HabilitaEdicaoMovimento();
  MovService()->DefineLocalObrigatorio(cab);
  MovService()->DefineVisiveisLocalAdiantamento(cab);
  MovService()->DefineAdiantamentoSomenteLeitura(cab);
  AplicaEdicaoNumeracao();
  AplicaRegrasItem();
  AjustaCamposCTRC();
  AplicaPermissoesMov();
}

// Applies the type's rules to the item fields and the item histories. Nothing happens while the
// items are closed, so it has to run again once they are open.
void TMovimentoServ::AplicaRegrasItem()
{
  TDataSet* itens = DataSet(mcTItmMov);
  if (!itens || !itens->Active() || !FTmv)
    return;
  const bool historico = InteiroTmv("EDITAHISTORIT") != 0;
  if (TDataSet* h = DataSet(mcTItemHistorico))
    for (const char* c : {"HISTORICOLONGO", "HISTORICOCURTO"})
      if (TField* f = h->FindField(QLatin1String(c)))
        f->Visible = historico;
  if (TDataSet* h = DataSet(mccdsHSTITEM))
    if (TField* f = h->FindField(QStringLiteral("HISTORICO")))
      f->Visible = historico;
  TDataSet* cab = DataSet(mcTMov);
  MovService()->ItmMovService()->DefineSomenteLeitura(cab, itens);
  // Runs after the general read-only rules so that the unit field follows the permission to
  // register units, whatever those rules gave it.
  DefineCamposItemServico(itens);
  MovService()->ItmMovService()->DefineVisiveis(cab, itens);
  if (TField* f = itens->FindField(QStringLiteral("TRIBUTACAOECF")))
    f->Visible = InteiroTmv("EMITECUPOMFISCAL") == 1;
}

void TMovimentoServ::DefineCamposItemServico(TDataSet* Items)
{
  if (TField* f = Items->FindField(QStringLiteral("CODUND")))
    f->ReadOnly = !PermiteCadastrarUnidade();
}

// Only the read-only flags, without the visibility and captions of AplicaRegrasCabecalho.
// DefaultsServico uses it halfway through filling a new header.
void TMovimentoServ::AplicaRegrasEdicao()
{
  if (TDataSet* cab = DataSet(mcTMov); cab && FTmv)
    MovService()->DefineSomenteLeitura(cab);
}

// Sets the required flags of the header, the payment and the two apportionment datasets. Flags are
// assigned both ways, so one set under an earlier type is cleared when the present rule no longer
// asks for it.
void TMovimentoServ::AtualizaObrigatoriedades()
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !FTmv)
    return;
  MovService()->DefineObrigatorios(cab);
  if (TDataSet* pag = DataSet(mcTPagamento)) {
    // The account code and its company are required together, and only when both rules agree.
    const bool caixa = InteiroTmv("OBRIGACONTACAIXA") == 1 && TextoTmv("BUSCARCAIXALAN") == QLatin1String("O");
    for (const char* c : {"CODCXA", "CODCOLCXA"})
      if (TField* f = pag->FindField(QLatin1String(c)))
        f->Required = caixa;
  }
  for (TMovContextoDataSet i : {mcTMovRatCCu, mcTMovRatDep})
    if (TDataSet* rat = DataSet(i)) {
      // An apportionment by value (V) requires VALOR, one by percentage (P) requires PERCENTUAL;
      // any other setting requires neither.
      const QString tipo = TextoTmv("TIPORATEIO");
      if (TField* f = rat->FindField(QStringLiteral("VALOR")))
        f->Required = tipo == QLatin1String("V");
      if (TField* f = rat->FindField(QStringLiteral("PERCENTUAL")))
        f->Required = tipo == QLatin1String("P");
    }
}

// Fills the header from the defaults of its client or supplier (FCFODEF) or of its representative
// (TRPR). It first checks whether a default could be of use, and runs the query only if so.
void TMovimentoServ::AplicaPadroesTabela(const QString& Tabela)
{
  TDataSet* cab = DataSet(mcTMov);
  if (!cab || !FTmv)
    return;
  auto vazio = [cab](const char* c) { return MovPadVazio(cab->FindField(QLatin1String(c))); };
  bool precisa = false;
  // The loop stops at the first optional table that is in use, editable and still blank; one is
  // reason enough to query.
  for (int n = 1; n <= 5 && !precisa; ++n)
    precisa = ParametrosFinanceiros().UsaTabelaOpcional(n) &&
              InteiroTmv(QStringLiteral("EDICAOTB%1PCNMOV").arg(n).toLatin1().constData()) != 0 &&
              vazio(QStringLiteral("CODTB%1PCN").arg(n).toLatin1().constData());
  if (!precisa) {
    const TField* desc = cab->FindField(QStringLiteral("PERCENTUALDESC"));
    // With overriding on, the query is needed even if every field is filled, because filled fields
    // may be replaced too.
    precisa = Ligado(QStringLiteral("SobreporValComDefault")) ||
              (RegraTmv("EDICAODEPARTAMENTO") && vazio("CODDEPARTAMENTO")) ||
              (RegraTmv("EDITACCUSTO") && vazio("CODCCUSTO")) || (EditavelTmv("EDICAOVEN1") && vazio("CODVEN1")) ||
              (EditavelTmv("EDICAOREPR") && vazio("CODRPR")) || (EditavelTmv("EDICAOCONDPGTO") && vazio("CODCPG")) ||
              (RegraTmv("EDICAODESCMOV") && (!desc || desc->AsFloat() == 0)) ||
              (RegraTmv("EDICAOTRANSP") && vazio("CODTRA")) || (RegraTmv("EDICAOTRANSP2") && vazio("CODTRA2")) ||
              (EditavelTmv("BUSCARCAIXALAN") && vazio("CODCXA"));
  }
  if (!precisa)
    return;
  const bool fcfo = Tabela == QLatin1String("FCFODEF");
  // The key must be on the header: CODCFO for FCFODEF, CODRPR for TRPR. Any other table name also
  // ends here, so the SQL below has only two forms to build.
  if (fcfo ? vazio("CODCFO") : (Tabela != QLatin1String("TRPR") || vazio("CODRPR")))
    return;
  QString sql = QStringLiteral(" select CODTB1PCN, CODTB2PCN, CODTB3PCN, CODTB4PCN, CODTB5PCN ");
  if (fcfo)
    sql += QStringLiteral(
        ", CODDEPARTAMENTO, CODCCUSTO, CODFILIAL, CODVEN, CODRPR, CODTDO, CODTRA, CODTRA2, "
        "CODCOLCXA, CODCXA, CODCPG, CODCPGVENDA, PERCENTUALDESC, CIFFOB, PERCDESCCOMPRA ");
  sql += QStringLiteral(" From ") + (fcfo ? QStringLiteral("FCFODEF") : QStringLiteral("TRPR"));
  sql += QStringLiteral(" (NOLOCK) ");
  sql += QStringLiteral(" Where CODCOLIGADA = :1");
  QVariantList valores{GetCodColigada()};
  // The parameters are positional, so values must be added in the order of their markers. A client
  // is identified by its own company code as well, a representative only by the company of the
  // movement.
  if (fcfo) {
    sql += QStringLiteral(" and CODCOLCFO = :2 and CODCFO = :3 ");
    valores << cab->FieldByName(QStringLiteral("CODCOLCFO"))->AsVariant()
            << cab->FieldByName(QStringLiteral("CODCFO"))->AsString();
  } else {
    sql += QStringLiteral(" and CODRPR = :2 ");
    valores << cab->FieldByName(QStringLiteral("CODRPR"))->AsString();
  }
  const auto q = OpenSQLQuery(sql, valores);
  // The query object stays owned here and is only lent; CarregaPadroes copies the values before it
  // is released.
  CarregaPadroes(q.get());
}

// Gathers the defaults into one structure and hands it to AtribuiPadroes. A null query means the
// type's own defaults; otherwise the first row of the query is read.
void TMovimentoServ::CarregaPadroes(TDataSet* Consulta)
{
  TPadroes p;
  if (!Consulta) {
    for (int n = 1; n <= 5; ++n)
      p.Tabelas[n - 1] = TextoTmv(QStringLiteral("CODTB%1PCNMOV").arg(n).toLatin1().constData());
    p.CCusto = TextoTmv("CODCCUSTO");
    p.Vendedor = TextoTmv("CODVEN1");
    p.Representante = TextoTmv("CODRPR");
    p.CondPagto = TextoTmv("CODCPG");
    p.Transp = TextoTmv("CODTRA");
    p.Transp2 = TextoTmv("CODTRA2");
    p.Caixa = TextoTmv("CODCXALAN");
    // An absent or empty company stays null instead of becoming 0, so that no false company code
    // is written beside the cash account.
    p.ColCaixa = FTmv && FTmv->ProcuraCampo(QStringLiteral("CODCOLCXA")) && !TextoTmv("CODCOLCXA").isEmpty()
                     ? QVariant(InteiroTmv("CODCOLCXA"))
                     : QVariant();
    p.Tdo = TextoTmv("CODTDO");
    AtribuiPadroes(p);
    return;
  }
  const bool vazio = Consulta->IsEmpty();
  // A missing column or an empty result gives null, which AtribuiPadroes never takes as a default.
  // This lets the TRPR query, which selects only the five optional tables, pass through the same
  // code.
  auto valor = [Consulta, vazio](const char* c) {
    const TField* f = Consulta->FindField(QLatin1String(c));
    return f && !vazio ? f->AsVariant() : QVariant();
  };
  for (int n = 1; n <= 5; ++n)
    p.Tabelas[n - 1] = valor(QStringLiteral("CODTB%1PCN").arg(n).toLatin1().constData()).toString();
  p.CCusto = valor("CODCCUSTO");
  p.Vendedor = valor("CODVEN");
  p.Representante = valor("CODRPR");
  // The first character of the type picks the payment term. Type 1.2.01 reads CODCPG and 2.2.01
  // reads CODCPGVENDA; a type starting with 3 gets no term.
  if (FCodTmv.startsWith(u'1'))
    p.CondPagto = valor("CODCPG");
  else if (FCodTmv.startsWith(u'2'))
    p.CondPagto = valor("CODCPGVENDA");
  // Types starting with 1 take the purchase discount, all others the general one. A null becomes
  // 0, meaning no default.
  p.Desconto = (FCodTmv.startsWith(u'1') ? valor("PERCDESCCOMPRA") : valor("PERCENTUALDESC")).toDouble();
  p.Transp = valor("CODTRA");
  p.Transp2 = valor("CODTRA2");
  p.Caixa = valor("CODCXA");
  p.ColCaixa = valor("CODCOLCXA");
  p.CifFob = valor("CIFFOB").toInt();
  const QString tdo = valor("CODTDO").toString();
  // When the defaults row has no document type, the one of the movement type stands in.
  p.Tdo = tdo.trimmed().isEmpty() ? TextoTmv("CODTDO") : tdo;
  const QVariant filial = valor("CODFILIAL");
  const TField* cabFilial = DataSet(mcTMov)->FindField(QStringLiteral("CODFILIAL"));
  // A department belongs to a branch, so it is taken only if both branches match. Defaults for
  // branch 2 on a header of branch 1 leave the department null.
  if (!filial.isNull() && cabFilial && !cabFilial->IsNull() && filial.toInt() == cabFilial->AsInteger())
    p.Departamento = valor("CODDEPARTAMENTO");
  AtribuiPadroes(p);
}

// Writes the gathered defaults to the header, each under the type's edit rule for its field.
// Fields that are not editable for this type are left alone.
void TMovimentoServ::AtribuiPadroes(const TPadroes& P)
{
  TDataSet* cab = DataSet(mcTMov);
  const bool sobrepor = Ligado(QStringLiteral("SobreporValComDefault"));
  // Decides whether a default is written. A blank default never is. With default 05, a blank field
  // takes 05; a field holding 03 keeps it, unless overriding is on, when it becomes 05.
  auto toma = [sobrepor](const TField* f, const QVariant& v) {
    const bool padraoVazio = v.isNull() || v.toString().trimmed().isEmpty();
    return MovPadVazio(f) ? !padraoVazio : (sobrepor && !padraoVazio);
  };
  // With somenteEditavel a read-only field is respected; without it the value is written through
  // the flag, because MovPadGrava lifts it for the moment.
  auto atribui = [cab, &toma](const char* c, const QVariant& v, bool somenteEditavel) {
    TField* f = cab->FindField(QLatin1String(c));
    if (!f || (somenteEditavel && f->ReadOnly) || !toma(f, v))
      return;
    MovPadGrava(f, v);
  };
  for (int n = 1; n <= 5; ++n)
    if (ParametrosFinanceiros().UsaTabelaOpcional(n) &&
        InteiroTmv(QStringLiteral("EDICAOTB%1PCNMOV").arg(n).toLatin1().constData()) != 0)
      atribui(QStringLiteral("CODTB%1PCN").arg(n).toLatin1().constData(), P.Tabelas[n - 1], true);
  if (RegraTmv("EDICAODEPARTAMENTO"))
    atribui("CODDEPARTAMENTO", P.Departamento, false);
  if (RegraTmv("EDITACCUSTO"))
    atribui("CODCCUSTO", P.CCusto, true);
  if (EditavelTmv("EDICAOVEN1"))
    atribui("CODVEN1", P.Vendedor, false);
  if (EditavelTmv("EDICAOREPR"))
    atribui("CODRPR", P.Representante, false);
  if (EditavelTmv("EDICAOCONDPGTO"))
    atribui("CODCPG", P.CondPagto, false);
  if (TField* f = cab->FindField(QStringLiteral("PERCENTUALDESC"));
      f && !f->ReadOnly && RegraTmv("EDICAODESCMOV") && TextoTmv("TIPODESCMOV") != QLatin1String("V")) {
    const double atual = f->AsFloat();
    // A header discount of 0 counts as blank. With default 5, a 0 becomes 5 and a 3 stays 3, or
    // becomes 5 when overriding is on; a default of 0 never erases a discount.
    if ((atual == 0 && atual != P.Desconto) || (sobrepor && P.Desconto != 0))
      f->SetAsFloat(P.Desconto);
  }
  if (RegraTmv("EDICAOTRANSP"))
    atribui("CODTRA", P.Transp, false);
  if (RegraTmv("EDICAOTRANSP2"))
    atribui("CODTRA2", P.Transp2, false);
  if (EditavelTmv("BUSCARCAIXALAN"))
    if (TField* f = cab->FindField(QStringLiteral("CODCXA")); f && toma(f, P.Caixa)) {
      MovPadGrava(f, P.Caixa);
      // The company goes with the account as a pair, even when it is null; otherwise a new account
      // could keep the company of the old one.
      if (TField* col = cab->FindField(QStringLiteral("CODCOLCXA")))
        MovPadGrava(col, P.ColCaixa);
    }
  if (TField* f = cab->FindField(QStringLiteral("FRETECIFOUFOB"))) {
    const int informa = InteiroTmv("INFORMACIFFOB");
    // The type's own defaults never reach this write, because CarregaPadroes fills CifFob only
    // from a query.
    if (P.CifFob != 0 && MovPadVazio(f) && sobrepor && (informa == 1 || informa == 4 || informa == 5))
      MovPadGrava(f, P.CifFob);
  }
  if (TField* f = cab->FindField(QStringLiteral("CODTDO")); f && !f->ReadOnly) {
    const bool padrao = !P.Tdo.isNull() && !P.Tdo.toString().trimmed().isEmpty();
    const QString tipo = TextoTmv("CODTDO");
    if (sobrepor && padrao)
      f->SetValue(P.Tdo);
    else if (!tipo.isEmpty())
      f->SetAsString(tipo);
  }
}

// Adds a text to the movement history on a new line: A followed by B gives both, split by a line
// break. Blank texts and a closed history are ignored. The row is left in edit or insert state, as
// nothing here posts it.
void TMovimentoServ::AcrescentaHistorico(const QString& Texto)
{
  TDataSet* hist = DataSet(mccdsHSTMOV);
  if (!hist || !hist->Active() || Texto.trimmed().isEmpty())
    return;
  // Calling Edit or Append on a row already being changed is avoided, so the user's pending text
  // is kept and extended.
  if (hist->State() != dsEdit && hist->State() != dsInsert) {
    if (hist->IsEmpty())
      hist->Append();
    else
      hist->Edit();
  }
  TField* h = hist->FieldByName(QStringLiteral("HISTORICO"));
  h->SetAsString(h->AsString().isEmpty() ? Texto : h->AsString() + QStringLiteral("\r\n") + Texto);
  // Marks the history as changed by hand of code, since only the text field was touched above.
  hist->FieldByName(QStringLiteral("MODIFICADO"))->SetAsBoolean(true);
}

// Prepares the contract item query without opening it; the contract and item numbers stay as
// parameters for whoever opens it. It is closed first because its text is about to change.
void TMovimentoServ::PreparaConsultaItemContrato()
{
  TQXSQuery* q = FConsultaItemContrato.get();
  q->Close();
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !p->ContratosAtivo() || InteiroTmv("EDITACNT") != 2) {
    // With contracts inactive, or EDITACNT other than 2, the text is emptied so that no earlier
    // query remains usable.
    q->SetSQLText(QString());
    return;
  }
  QString sql = QStringLiteral(
      "SELECT EPERIODICO, DIAFATURAMENTO, NUMEROSERIE, CODFILIALFAT, CODCOLCFODEST, "
      "CODCFODEST, CODRPR, DATAINICIO, FATURAMESANTERIOR  FROM TITMCNT ");
  sql += QStringLiteral(" (NOLOCK) ");
  sql +=
      QStringLiteral(" WHERE CODCOLIGADA = %1 AND  IDCNT = :IDCNT AND NSEQITMCNT = :NSEQITMCNT ").arg(GetCodColigada());
  q->SetSQLText(sql);
}

bool TMovimentoServ::PodeAlterarFinanceiro()
{
  return MovService()->PodeAlterarPecuno(DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
}

bool TMovimentoServ::PodeAlterarContabilidade()
{
  return MovService()->PodeAlterarContabilidade(DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsInteger());
}

// Tells whether the batch of the movement prevents changes. A movement without a batch is free; a
// batch that cannot be found, or one marked as printed, blocks regardless of the user's
// permission.
bool TMovimentoServ::LoteBloqueiaAlteracao()
{
  TDataSet* cab = DataSet(mcTMov);
  const TField* lote = cab->FindField(QStringLiteral("IDLOT"));
  if (!lote || lote->IsNull())
    return false;
  // A user without a row for this type gets 0, that is, no permission to change after printing.
  const int alterar = ExecSQLValor(QStringLiteral("SELECT ALTERARDEPOISIMP FROM TUSRTMV(nolock) WHERE CODCOLIGADA "
                                                  "=:1 AND CODTMV =:2 AND CODUSUARIO =:3"),
                                   {GetCodColigada(), FCodTmv, GetCodUsuario()}, 0)
                          .toInt();
  QString sql = QStringLiteral("SELECT MOVIMPRESSO, DOCIMPRESSO FROM TLOT ");
  sql += QStringLiteral(" (NOLOCK) ");
  sql += QStringLiteral(" WHERE CODCOLIGADA = :CODCOLIGADA  AND IDLOT = :IDLOT");
  const auto q = OpenSQLQuery(sql, {GetCodColigada(), lote->AsInteger()});
  if (q->IsEmpty())
    return true;
  if (q->FieldByName(QStringLiteral("MOVIMPRESSO"))->AsInteger() != 0 ||
      q->FieldByName(QStringLiteral("DOCIMPRESSO"))->AsInteger() != 0)
    return true;
  auto marcado = [cab](const char* c) {
    const TField* f = cab->FindField(QLatin1String(c));
    return f && !f->IsNull() && f->AsInteger() != 0;
  };
  const bool impresso = marcado("MOVIMPRESSO") || marcado("DOCIMPRESSO");
  // Reached only with an unprinted batch. The movement's own print marks now count, and they block
  // only a user without the permission: printed with 0 blocks, printed with 1 does not.
  return impresso && alterar == 0;
}

bool TMovimentoServ::MovimentoExportadoContabilidade()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p || !p->IntegradoQXRatium())
    return false;
  const QVariant v = MovLancamentoContabilExportado(GetCodColigada(),
                                                    DataSet(mcTMov)->FieldByName(QStringLiteral("IDMOV"))->AsVariant());
  // Both null and -1 mean not exported; any other value, 0 included, counts as exported.
  return !v.isNull() && v.toInt() != -1;
}

void TMovimentoServ::FiltroClientesFornecedores(QString& Filtro, QVariantMap& Parametros)
{
  // Both outputs are cleared first, so that without a type the caller receives no filter instead
  // of an old one.
  Filtro.clear();
  Parametros.clear();
  if (FTmv)
    FiltroCfoMovimento(DataSet(mcTMov), FTmv, GetModoOperacao(), Filtro, Parametros);
}

void TMovimentoServ::FiltroVendedores(QString& Filtro)
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // The branch is passed only if salespeople are linked to branches; otherwise 0 is passed in its
  // place.
  const int filial = p && p->UsaRelacVendFilial() ? FCodFilial : 0;
  // The last argument is the first character of the type code, so 2.2.01 passes 2. Without general
  // parameters the mask is empty.
  Filtro = FiltroVendedor(p ? p->MascFuncionario() : QString(), TextoTmv("TIPOEMITENTE"), TextoTmv("TIPODESTIN"),
                          filial, FCodTmv.left(1));
}
