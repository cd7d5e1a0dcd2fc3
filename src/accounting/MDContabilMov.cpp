#include "MDContabilMov.h"
#include "MDCacheTMV.h"
#include "MDContabParam.h"
#include "MDFORMUL.h"
#include "MDParametros.h"
#include "PEDadosApp.h"
#include "PEuMoeda.h"
#include "PLPluginMan.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"
#include "QXSGeneralForms.h"
#include "QXSRound.h"
#include "QXSSQLUtils.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TQuery.h"
#include <cmath>

namespace {

int MDContabilMovColigada() { return PEDadosApp()->GetCodColigada(); }

QVariant MDContabilMovValor(TDataSet* DataSet, const QString& Campo)
{
  TField* f = DataSet ? DataSet->FindField(Campo) : nullptr;
  return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

QString MDContabilMovTexto(TDataSet* DataSet, const QString& Campo)
{
  TField* f = DataSet ? DataSet->FindField(Campo) : nullptr;
  if (!f || f->IsNull())
    return {};
  if (f->DataType == ftDate || f->DataType == ftDateTime) {
    const QDateTime d = f->AsDateTime();
    return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
  }
  return f->AsString();
}

void MDContabilMovEdita(TDataSet* Cabecalho)
{
  if (Cabecalho->State() != dsEdit && Cabecalho->State() != dsInsert)
    Cabecalho->Edit();
}

// Replaces every occurrence of a tag (letter case ignored); the value is not searched again.
void MDContabilMovTroca(QString& Texto, const QString& Tag, const QString& Valor)
{
  int i = 0;
  while ((i = Texto.indexOf(Tag, i, Qt::CaseInsensitive)) >= 0) {
    Texto.replace(i, Tag.size(), Valor);
    i += Valor.size();
  }
}

QString MDContabilMovLeHistorico(TDataSet* Cabecalho)
{
  const QVariant idmov = MDContabilMovValor(Cabecalho, QStringLiteral("IDMOV"));
  if (idmov.isNull())
    return {};
  QString coluna = QStringLiteral("HISTORICOCURTO");
  const QString codtmv = MDContabilMovTexto(Cabecalho, QStringLiteral("CODTMV"));
  if (TTMV* tmv = codtmv.isEmpty() ? nullptr : CacheTMV()->GetTMV(codtmv))
    if (TTMVItem* tipo = tmv->ProcuraCampo(QStringLiteral("TIPOHISTORICO")); tipo && tipo->GetAsInteger() == 1)
      coluna = QStringLiteral("HISTORICOLONGO");
  return ExecSQLValor(QStringLiteral("SELECT ") + coluna +
                          QStringLiteral(" FROM TMOVHISTORICO WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                      {MDContabilMovColigada(), idmov}, QString())
      .toString();
}

QString MDContabilMovCfo(TDataSet* Cabecalho, const QString& Coluna)
{
  QString r;
  SelectColumnValue(QStringLiteral("FCFO"), QStringLiteral("CODCOLIGADA"),
                    MDContabilMovTexto(Cabecalho, QStringLiteral("CODCOLCFO")), QStringLiteral("CODCFO"),
                    MDContabilMovTexto(Cabecalho, QStringLiteral("CODCFO")), Coluna, false, r);
  return r;
}

}  // namespace

QString CamposContabilizacao()
{
  return QStringLiteral(
      "DATACONTABILIZACAO;CODCOLCFO;CODCFO;IDNAT;IDPRD;CODTRB;CODRPR;CODFILIAL;CODFILIALDESTINO;"
      "CODDEPARTAMENTO;CODCCUSTO;CODTB1FAT;CODTB2FAT;CODTB3FAT;CODTB4FAT;CODTB5FAT;CODTB2PCN;IDMOV;"
      "IDMOVCONT;VALORLIQUIDO;CONTABILIZADOPORTOTAL;CODCXA;CODCOLCXA; ;IDCNT; ;CODTB1PCN;CODTB3PCN;"
      "CODTB4PCN;CODTB5PCN; ; ");
}

void TMDContabil::SetSegundoNumero(bool Valor) { FSegundoNumero = Valor; }

void TMDContabil::GetCampoNumero(QString& Campo)
{
  Campo = FSegundoNumero ? QStringLiteral("SEGUNDONUMERO") : QStringLiteral("NUMEROMOV");
}

void TMDContabil::ObtemValorCampo(const QString& Campo, QString& Valor)
{
  ExpandeHistoricoMov(DataSets().Cabecalho, FHistorico, Campo, Valor);
}

void TMDContabil::ObtemValorFormula(const QString& CodFrm, int, Currency& Valor, TDataSet* DataSet)
{
  Valor = Currency::FromRaw(std::llround(CalculaFormula(CodFrm, DataSet, 4) * 10000.0));
  const double taxa = CotacaoParaMoedaNacional(Moeda, DataContabil);
  if (taxa != 1.0 && taxa != 0.0)
    Valor = Arredonda(Currency::FromRaw(std::llround(taxa * Valor.ToDouble() * 10000.0)));
}

QList<TDataSet*> TMDContabil::DataSetsLinhas() const
{
  QList<TDataSet*> r;
  for (TDataSet* d : {DataSets().Debito, DataSets().Credito, DataSets().RateioDebito})
    if (d && !r.contains(d))
      r << d;
  return r;
}

void TMDContabil::InstalaAbertura(TDataSet* DataSet)
{
  FAberturas.append({DataSet, DataSet->BeforeOpen});
  TDataSetNotifyEvent salvo = DataSet->BeforeOpen;
  DataSet->BeforeOpen = [this, salvo](TDataSet* D) {
    if (salvo)
      salvo(D);
    auto* q = dynamic_cast<TQuery*>(D);
    if (!q)
      return;
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CodColigada")))
      p->SetValue(CodColigada());
    if (TParam* p = q->Params()->FindParam(CampoIdDocumento()))
      p->SetValue(MDContabilMovValor(DataSets().Cabecalho, CampoIdDocumento()));
  };
}

void TMDContabil::Inicializa(bool Lado, int Coligada, const TDataSetsContabil& D)
{
  TContabil::Inicializa(Lado, Coligada, D);
  if (Aninhamento() != 1)
    return;
  FAberturas.clear();
  const QList<TDataSet*> linhas = DataSetsLinhas();
  for (TDataSet* d : linhas)
    InstalaAbertura(d);
  ActivateDataSets(linhas);
  FHistorico = nullptr;
}

void TMDContabil::Finaliza()
{
  if (Aninhamento() == 1) {
    DeactivateDataSets(DataSetsLinhas());
    for (const TAbertura& a : std::as_const(FAberturas))
      if (a.DataSet)
        a.DataSet->BeforeOpen = a.Salvo;
    FAberturas.clear();
    FHistorico = nullptr;
  }
  TContabil::Finaliza();
}

void TMDContabil::SetLancamentosFinanceiros(TDataSet* Lancamentos) { SetLancamentos(Lancamentos); }

void TMDContabil::ReabreLancamentos()
{
  if (Aninhamento() != 1)
    return;
  for (TDataSet* d : DataSetsLinhas())
    if (d->Active()) {
      d->Close();
      d->Open();
    }
}

void TMDContabil::AtualizaStatusExportCont(TDataSet* Cabecalho)
{
  const bool obrigatorio =
      ExecSQLValor(QStringLiteral(
                       "SELECT OBRIGAEVENTOCONT FROM TITMTMV (NOLOCK) WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                   {MDContabilMovColigada(), MDContabilMovValor(Cabecalho, QStringLiteral("CODTMV"))}, 0)
          .toInt() == 1;
  const int confere = ConfereLancamentos();
  TField* status = Cabecalho->FieldByName(QStringLiteral("STATUSEXPORTCONT"));
  if (confere == 1) {
    if (status->AsInteger() == 0) {
      MDContabilMovEdita(Cabecalho);
      status->SetAsInteger(1);
    }
  } else if (confere == 2) {
    if (obrigatorio)
      throw Exception(QStringLiteral("A Contabilização deve ser informada"));
    if (status->AsInteger() != 0) {
      MDContabilMovEdita(Cabecalho);
      status->SetAsInteger(0);
    }
  }
}

void InicializaContabilMov(TTMV* Tmv, TDataSet* Cabecalho, TDataSet* Itens, TMDContabil* Contabil, TDataSet* Pagamentos,
                           TDataSet* Historico, TDataSet* RatDeptoItm, TDataSet* RatCCustoItm, TDataSet* RatDeptoMov,
                           TDataSet* RatCCustoMov, TDataSet* Rateio, TDataSet* Credito, TDataSet* Debito,
                           TDataSet* Lancamentos)
{
  Contabil->SetDataContabil(MDContabilMovValor(Cabecalho, QStringLiteral("DATACONTABILIZACAO")).toDate());
  Contabil->SetSegundoNumero(Tmv->Campo(QStringLiteral("ASSOCIASEGNUMEROCONT"))->GetAsBoolean());
  Contabil->ContabilizadoPorTotal = Tmv->Campo(QStringLiteral("CONTABILIZAPORTOTAL"))->GetAsBoolean();
  const QVariant lote = MDContabilMovValor(Cabecalho, QStringLiteral("CODLOTE"));
  Contabil->LoteContabil = lote.isNull() ? Tmv->Campo(QStringLiteral("CODLOTERATIUM"))->GetAsInteger() : lote.toInt();
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  Contabil->Trunca = par && par->ArredondaOuTrunca() == QLatin1String("T");
  TDataSetsContabil d;
  d.Cabecalho = Cabecalho;
  d.Itens = Itens;
  d.Pagamentos = Pagamentos;
  d.RatDeptoItm = RatDeptoItm;
  d.RatCCustoItm = RatCCustoItm;
  d.RatDeptoMov = RatDeptoMov;
  d.RatCCustoMov = RatCCustoMov;
  d.RateioDebito = Rateio;
  d.Credito = Credito;
  d.Debito = Debito;
  d.Lancamentos = Lancamentos;
  Contabil->Inicializa(Tmv->GetTipoCfo() != QLatin1Char('F'), -1, d);
  Contabil->SetHistoricoMov(Historico);
}

int ObtemEventoNatureza(TTMV* Tmv, const QVariant& IdNat)
{
  const int usa = Tmv->Campo(QStringLiteral("USAREVC"))->GetAsInteger();
  const QString edicao = Tmv->Campo(QStringLiteral("EDICAONATUREZA"))->GetAsString().trimmed();
  const int eventoTipo = Tmv->Campo(QStringLiteral("CODEVENTO"))->GetAsInteger();
  if ((usa != 1 && usa != 3) || edicao.isEmpty() || edicao == u"N")
    return eventoTipo;
  const int col = MDContabilMovColigada();
  std::unique_ptr<TQXSQuery> q =
      OpenSQLQuery(QStringLiteral("SELECT NATREVERSA, CODEVENTO FROM DNATUREZA (NOLOCK) WHERE  CODCOLIGADA = "
                                  ":CODCOLIGADA AND IDNAT = :IDNAT"),
                   {col, IdNat});
  QVariant evento;
  if (usa == 1)
    evento = q->IsEmpty() ? QVariant() : MDContabilMovValor(q.get(), QStringLiteral("CODEVENTO"));
  else {
    const QVariant reversa = q->IsEmpty() ? QVariant() : MDContabilMovValor(q.get(), QStringLiteral("NATREVERSA"));
    if (reversa.isNull())
      throw Exception(QStringLiteral("Contabilização Inválida.\rNatureza Inversa não pode ser nula."));
    evento =
        ExecSQLValor(QStringLiteral("SELECT CODEVENTO FROM DNATUREZA (NOLOCK) WHERE  CODCOLIGADA = :1 AND IDNAT = :2"),
                     {col, reversa}, QVariant());
  }
  return evento.isNull() ? eventoTipo : evento.toInt();
}

void ObtemEventoContabilMov(TTMV* Tmv, TDataSet* Cabecalho, TMDContabil* Contabil, int EventoDefault, int Lote)
{
  TField* codEvento = Cabecalho->FieldByName(QStringLiteral("CODEVENTO"));
  int evento = 0;
  if (codEvento->IsNull()) {
    evento = ObtemEventoNatureza(Tmv, MDContabilMovValor(Cabecalho, QStringLiteral("IDNAT")));
    if (evento == 0)
      evento = EventoDefault;
    if (evento != 0) {
      MDContabilMovEdita(Cabecalho);
      SetFieldValueVariant(codEvento, evento);
      if (TQXSPlugin* plugins = QXSPlugin();
          plugins && plugins->Commands()->IsRegistered(QStringLiteral("ccOnGetEventoContabil"))) {
        QObject parametro;
        parametro.setProperty("Cabecalho", QVariant::fromValue<QObject*>(Cabecalho));
        plugins->Commands()->Execute(QStringLiteral("ccOnGetEventoContabil"), false, &parametro);
      }
      evento = codEvento->IsNull() ? 0 : codEvento->AsInteger();
    }
  } else
    evento = codEvento->AsInteger();
  const bool porPercentual = Tmv->Campo(QStringLiteral("TIPORATEIO"))->GetAsString() != u"V";
  Contabil->CCustoPorPercentual = porPercentual;
  Contabil->DeptoPorPercentual = porPercentual;
  Contabil->GeraContabilidadeNF(evento, MDContabilMovTexto(Cabecalho, QStringLiteral("CODMOEVALORLIQUIDO")),
                                MDContabilMovValor(Cabecalho, QStringLiteral("DATACONTABILIZACAO")).toDate());
  MDContabilMovEdita(Cabecalho);
  Cabecalho->FieldByName(QStringLiteral("CONTABILIZADOPORTOTAL"))
      ->SetAsInteger(Tmv->Campo(QStringLiteral("CONTABILIZAPORTOTAL"))->GetAsInteger());
  TField* lote = Cabecalho->FieldByName(QStringLiteral("CODLOTE"));
  if (!lote->IsNull() && LoteContabilExiste(lote->AsVariant()))
    return;
  SetFieldValueVariant(lote, Lote < 1 ? QVariant(Tmv->Campo(QStringLiteral("CODLOTERATIUM"))->GetAsInteger())
                                      : QVariant(Lote));
}

void AtribuiLoteMovimento(const QVariant& Lote, TDataSet* Cabecalho)
{
  TField* campo = Cabecalho->FieldByName(QStringLiteral("CODLOTE"));
  if (!campo->IsNull() && LoteContabilExiste(campo->AsVariant()))
    return;
  if (Lote.isNull())
    return;
  const bool somenteLeitura = campo->ReadOnly;
  campo->ReadOnly = false;
  try {
    MDContabilMovEdita(Cabecalho);
    SetFieldValueVariant(campo, Lote);
  } catch (...) {
    campo->ReadOnly = somenteLeitura;
    throw;
  }
  campo->ReadOnly = somenteLeitura;
}

bool LoteContabilExiste(const QVariant& CodLote)
{
  return !ExecSQLValor(QStringLiteral("SELECT 1 FROM CLOTE WHERE CODCOLIGADA =:1 AND CODLOTE =:2"),
                       {MDContabilMovColigada(), CodLote}, QVariant())
              .isNull();
}

bool MovimentoTemLancamentoAtivo(int IdMov)
{
  QString hint;
  SQLNoLockCondicional(hint);
  return ExecSQLValor(QStringLiteral("SELECT LCTREFINT FROM ZMOVCONT ") + hint +
                          QStringLiteral("WHERE CODCOLIGADA = :1 AND IDMOV=:2 AND ATIVO = 1"),
                      {MDContabilMovColigada(), IdMov}, -1)
             .toInt() != -1;
}

void ExpandeHistoricoMov(TDataSet* Cabecalho, TDataSet* Historico, const QString& Modelo, QString& Texto)
{
  Texto = Modelo;
  const auto campo = [Cabecalho](const char* Nome) { return MDContabilMovTexto(Cabecalho, QString::fromLatin1(Nome)); };
  const auto tem = [&Texto](const char* Tag) { return Texto.contains(QLatin1String(Tag), Qt::CaseInsensitive); };
  const auto vll = [&] {
    const QVariant v = MDContabilMovValor(Cabecalho, QStringLiteral("VALORLIQUIDO"));
    MDContabilMovTroca(Texto, QStringLiteral("[VLL]"), DbConvert::FormatFloat(QStringLiteral("0.00"), v.toDouble()));
  };
  MDContabilMovTroca(Texto, QStringLiteral("[EMI]"), campo("DATAEMISSAO"));
  MDContabilMovTroca(Texto, QStringLiteral("[SAI]"), campo("DATASAIDA"));
  MDContabilMovTroca(Texto, QStringLiteral("[SGN]"), campo("SEGUNDONUMERO"));
  MDContabilMovTroca(Texto, QStringLiteral("[NUM]"), campo("NUMEROMOV"));
  MDContabilMovTroca(Texto, QStringLiteral("[CCF]"), campo("CODCFO"));
  MDContabilMovTroca(Texto, QStringLiteral("[NCF]"), campo("NORDEM"));
  if (tem("[REL]")) {
    const QVariant relac = MDContabilMovValor(Cabecalho, QStringLiteral("IDMOVRELAC"));
    const QString numero =
        relac.isNull()
            ? QString()
            : ExecSQLValor(QStringLiteral("select NUMEROMOV from TMOV where CODCOLIGADA = :1 and IDMOV = :2"),
                           {MDContabilMovColigada(), relac}, QString())
                  .toString();
    MDContabilMovTroca(Texto, QStringLiteral("[REL]"), numero);
  }
  MDContabilMovTroca(Texto, QStringLiteral("[OBS]"), campo("OBSERVACAO"));
  MDContabilMovTroca(Texto, QStringLiteral("[MOV]"), campo("DATAMOVIMENTO"));
  if (tem("[NOM]"))
    MDContabilMovTroca(Texto, QStringLiteral("[NOM]"), MDContabilMovCfo(Cabecalho, QStringLiteral("NOMEFANTASIA")));
  if (tem("[FU1]")) {
    QString nome;
    SelectColumnValue(QStringLiteral("TVEN"), QStringLiteral("CODCOLIGADA"), campo("CODCOLIGADA"),
                      QStringLiteral("CODVEN"), campo("CODVEN1"), QStringLiteral("NOME"), false, nome);
    MDContabilMovTroca(Texto, QStringLiteral("[FU1]"), nome);
  }
  if (tem("[FAN]"))
    MDContabilMovTroca(Texto, QStringLiteral("[FAN]"), MDContabilMovCfo(Cabecalho, QStringLiteral("NOMEFANTASIA")));
  if (tem("[RAZ]"))
    MDContabilMovTroca(Texto, QStringLiteral("[RAZ]"), MDContabilMovCfo(Cabecalho, QStringLiteral("NOME")));
  vll();
  if (tem("[HIS]")) {
    QString historico;
    if (Historico && dynamic_cast<TClientDataSet*>(Historico))
      historico = MDContabilMovTexto(Historico, QStringLiteral("HISTORICO"));
    else
      historico = MDContabilMovLeHistorico(Cabecalho);
    const int n = static_cast<int>(Texto.size());
    MDContabilMovTroca(Texto, QStringLiteral("[HIS]"), n >= 255 ? QString() : historico.left(255 - n));
  }
  vll();
}
