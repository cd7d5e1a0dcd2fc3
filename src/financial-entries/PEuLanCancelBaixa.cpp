// Reversal of an entry's settlement by TCancel.
#include "MDServicosFiscais.h"
#include "PEDadosApp.h"
#include "PEmActions.h"
#include "PEuContab.h"
#include "PEuFatura.h"
#include "PEuLanCancel.h"
#include "PEuMoeda.h"
#include "PEuParam.h"
#include "PEuPlugin.h"
#include "PEuRelacoes.h"
#include "PEuServLan.h"
#include "PEuStatusMov.h"
#include "PEuUtil.h"
#include "PLPluginMan.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBusiness.h"
#include "QXSBDE.h"
#include "QXSPermission.h"
#include "QXSRound.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

namespace {

TField* CampoBx(TDataSet* D, const char* Nome) { return D->FieldByNameLatin1(Nome); }
int IntBx(TDataSet* D, const char* Nome) { return CampoBx(D, Nome)->AsInteger(); }
bool NuloBx(TDataSet* D, const char* Nome) { return CampoBx(D, Nome)->IsNull(); }
bool ComChequeBx(TDataSet* D)
{
  const int extrato = IntBx(D, "STATUSEXTRATO");
  return extrato == 7 || extrato == 12;
}

[[noreturn]] void RecusaBx(const char* Texto, int Id) { throw Exception(QString::fromUtf8(Texto).arg(Id)); }

bool AbertoBx(TDataSet* D) { return D && D->Active(); }

// Switches the dataset's controls off while it lives.
struct ControlesDesligadosBx {
  TDataSet* D;
  explicit ControlesDesligadosBx(TDataSet* DataSet) : D(DataSet) { D->DisableControls(); }
  ~ControlesDesligadosBx() { D->EnableControls(); }
};

// The plug-in library the entries of the mining module need to have their settlement reversed.
QString BibliotecaLavra() { return QStringLiteral("libqxlavra.so"); }

// Each row's VALOR times Fator, rounded to the money places, posted.
void EscalaRateioBx(TDataSet* Rateio, double Multiplica, double Divide)
{
  if (!AbertoBx(Rateio) || Divide == 0)
    return;
  const int casas = ParametrosPecuno()->NumCasasDecimais;
  for (Rateio->First(); !Rateio->Eof(); Rateio->Next()) {
    TField* valor = CampoBx(Rateio, "VALOR");
    Rateio->Edit();
    valor->SetAsCurrency(ArredondaPara(Currency(valor->AsCurrency().ToDouble() * Multiplica / Divide), casas));
    Rateio->Post();
  }
}

}  // namespace

void TCancel::IniciaCancelamentoBaixas() { RespostaConfirmacao = 6; }

bool TCancel::ValidaCancelamentoBaixa(TDataSet* Lan, bool VerificaDevolucao)
{
  {
    ControlesDesligadosBx controles(Lan);
    const TBookmark marca = Lan->GetBookmark();
    struct Volta {
      TDataSet* D;
      TBookmark M;
      ~Volta()
      {
        try {
          D->GotoBookmark(M);
        } catch (...) {
        }
      }
    } volta{Lan, marca};
    for (Lan->First(); !Lan->Eof(); Lan->Next())
      ValidaCancelamentoBaixaLancamento(Lan, VerificaDevolucao);
  }
  if (!OnConfirmaCancelamentoBaixa)
    RespostaConfirmacao = 6;
  else if (RespostaConfirmacao == 6 || RespostaConfirmacao == 7) {
    QVariant resposta = DataCancelamento;
    OnConfirmaCancelamentoBaixa(Lan, resposta);
    RespostaConfirmacao = resposta.toInt();
  }
  return RespostaConfirmacao == 6 || RespostaConfirmacao == 8 || RespostaConfirmacao == 10;
}

bool TCancel::TemVinculoBaixa(TDataSet* Lan, bool VerificaDevolucao)
{
  if (VerificaDevolucao && (IntBx(Lan, "IDNOTACREDITO") != 0 || IntBx(Lan, "IDDEVOLUCAO") != 0))
    return true;
  const int id = IntBx(Lan, "IDLAN");
  const bool lidos = id == IdLanVinculos;
  return LanPermiteBaixa(false, true, id, lidos ? QtdVinculosOrigem : -1, lidos ? QtdVinculosRelacionado : -1);
}

void TCancel::ValidaCancelamentoBaixaLancamento(TDataSet* Lan, bool VerificaDevolucao)
{
  const int id = IntBx(Lan, "IDLAN");
  const int coligada = IntBx(Lan, "CODCOLIGADA");
  const int pagRec = IntBx(Lan, "PAGREC");
  TdmPeActions* acoes = dmPeActions();
  if (pagRec == 1 && !(acoes && acoes->PermiteCancelarBaixaAReceber()))
    throw Exception(
        QStringLiteral("A baixa do lançamento não pode ser cancelada porque o usuário não tem permissão "
                       "de cancelar a baixa de lançamentos a receber."));
  if (pagRec == 2 && !(acoes && acoes->PermiteCancelarBaixaAPagar()))
    throw Exception(
        QStringLiteral("A baixa do lançamento não pode ser cancelada porque o usuário não tem permissão "
                       "de cancelar a baixa de lançamentos a pagar."));
  const int status = IntBx(Lan, "STATUSLAN");
  if (status == 3)
    RecusaBx("O lançamento ref. \"%1\" foi baixado por acordo. Para cancelar a baixa, é necessário cancelar o acordo.",
             id);
  if (status != 1)
    RecusaBx("O lançamento ref. \"%1\" não pode ter a baixa cancelada porque não está baixado.", id);
  if (IntBx(Lan, "NFOUDUP") == 1)
    RecusaBx("O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está faturado.", id);
  if (IntBx(Lan, "DESCONTADO") == 1)
    RecusaBx("O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está descontado.", id);
  if (IntBx(Lan, "STATUSEXPORTACAO") == 2) {
    const auto& servico = PlenorbQX()->Permission;
    if (!servico || !servico->TemPermissaoMenu(10035, 0))
      RecusaBx(
          "Lançamento ref. \"%1\" não pode ter a baixa cancelada.\rContabilidade está exportada e usuário não "
          "possui permissão para estornar contabilidade de baixa.",
          id);
  }
  if (TemVinculoBaixa(Lan, VerificaDevolucao))
    RecusaBx("O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está vinculado.", id);
  if (EhPortugal) {
    if (LanTemRelacaoTipo7ou8(id))
      throw Exception(QStringLiteral("Letra reformada não pode ser cancelada."));
    // the print models come with the printed documents' module
    if (CampoExisteNaTabela(QStringLiteral("FIMPRESSO"), QStringLiteral("IDPIMPRESSO")) &&
        ExistsSQL(QStringLiteral("SELECT 1 FROM FLANIMPRESSO L (NOLOCK), FIMPRESSO I (NOLOCK), FPIMPRESSO P (NOLOCK) "
                                 "WHERE L.CODCOLIGADA = :1 AND L.IDLAN = :2 AND I.CODCOLIGADA = L.CODCOLIGADA AND "
                                 "I.IDIMPRESSO = L.IDIMPRESSO AND P.CODCOLIGADA = I.CODCOLIGADA AND P.IDPIMPRESSO = "
                                 "I.IDPIMPRESSO AND P.CLASSIFICACAO IN ('01', '02')"),
                  {coligada, id}))
      RecusaBx(
          "O lançamento ref. \"%1\" possui impresso associado com a classificação \"Recibo de Pagamento\" ou "
          "\"Recibo de Liquidação\". Esse impresso deve ser cancelado.",
          id);
  }
  const int idMov = IntBx(Lan, "IDMOV");
  if (idMov != 0 && !ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV (NOLOCK) WHERE CODCOLIGADA = :1 AND IDMOV = :2"),
                               {CurrentCodColigada(), idMov}))
    throw Exception(QStringLiteral("Faturamento ref. \"%1\" não encontrado. \rImpossível cancelar baixa do lançamento "
                                   "ref. \"%2\".")
                        .arg(idMov)
                        .arg(id));
  const TPECXParametros* p = ParametrosPecuno();
  if (!p->CancelBxDtBxForaPerBx) {
    const QDate baixa = CampoBx(Lan, "DATABAIXA")->AsDate();
    const QString texto = DbConvert::DateTimeToStr(CampoBx(Lan, "DATABAIXA")->AsDateTime());
    if (p->DataInicialBaixa != 0) {
      const QDateTime inicial = DbConvert::SerialToDateTime(p->DataInicialBaixa);
      if (baixa < inicial.date())
        throw Exception(QStringLiteral("Data de baixa (%1) fora do período inicial permitido! (%2)")
                            .arg(texto, DbConvert::DateTimeToStr(inicial)));
    }
    if (p->DataFinalBaixa != 0) {
      const QDateTime final = DbConvert::SerialToDateTime(p->DataFinalBaixa);
      if (baixa > final.date())
        throw Exception(QStringLiteral("Data de baixa (%1) fora do período final permitido! (%2)")
                            .arg(texto, DbConvert::DateTimeToStr(final)));
    }
  }
  if (IntBx(Lan, "ALTERACAOBLOQUEADA") > 0 && !p->TblPermiteCancBaixaLctoBloqAlt)
    RecusaBx("O lançamento ref. \"%1\" não pode ter a baixa cancelada porque está bloqueado para alterações.", id);
  if (CampoBx(Lan, "CODAPLICACAO")->AsString() == u"X") {
    const QString arquivo = BibliotecaLavra();
    if (!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(arquivo)))
      throw Exception(QStringLiteral("O arquivo \"%1\" não foi encontrado.\rA baixa de um lançamento gerado pelo QX "
                                     "Lavra não pode ser cancelada sem ele.")
                          .arg(arquivo));
  }
  const int parcela =
      ExecSQLValor(QStringLiteral(
                       "SELECT F.STATUSLAN FROM FRELLAN R (NOLOCK), FLAN F (NOLOCK) WHERE R.CODCOLIGADA = :1 "
                       "AND R.IDLAN = :2 AND R.TIPOREL = :3 AND F.CODCOLIGADA = R.CODCOLIGADA AND F.IDLAN = "
                       "R.IDLANREL ORDER BY R.IDLANREL"),
                   {coligada, id, 11}, 0)
          .toInt();
  if (parcela != 0)
    RecusaBx(
        "O lançamento ref. \"%1\" não pode ter a baixa cancelada. \rA parcela gerada por baixa parcial deve estar "
        "em aberto.",
        id);
  const auto tributos = OpenSQLQuery(
      QStringLiteral(
          "SELECT F.IDLAN FROM FRELLAN R (NOLOCK), FLAN F (NOLOCK) WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 "
          "AND R.TIPOREL = :3 AND F.CODCOLIGADA = R.CODCOLIGADA AND F.IDLAN = R.IDLANREL AND F.STATUSLAN = "
          ":4 ORDER BY F.IDLAN"),
      {coligada, id, 9, 1});
  QStringList baixados;
  for (; !tributos->Eof(); tributos->Next())
    baixados << QString::number(tributos->Fields(0)->AsInteger());
  if (!baixados.isEmpty())
    throw Exception(QStringLiteral("O lançamento ref. \"%1\" não pode ter baixa cancelada. \rOs lançamentos de tributo "
                                   "(ref.: \"%2\") referentes a este lançamento já foram baixados.")
                        .arg(id)
                        .arg(baixados.join(u',')));
  ValidaSessaoCaixa(Lan);
}

void TCancel::ValidaSessaoCaixa(TDataSet* Lan)
{
  const int sessao = IntBx(Lan, "IDSESSAO");
  if (!EmSessaoCaixa()) {
    if (sessao > 0)
      throw Exception(
          QStringLiteral("Baixa não pode ser cancelada porque foi efetuada na Sessão de Caixa \"%1\".\rEssa "
                         "Baixa só pode ser cancelada numa Sessão de Caixa (Módulo de Caixa).")
              .arg(sessao));
    return;
  }
  const int atual = Caixa()->IdSessao;
  if (atual <= 0 || sessao == atual)
    return;
  const int coligada = CurrentCodColigada();
  const bool aberta =
      ExistsSQL(QStringLiteral("SELECT 1 FROM FSESSAOCAIXA (NOLOCK) WHERE CODCOLIGADA = :1 AND IDSESSAO "
                               "= :2 AND DATAHORAFECHAMENTO IS NULL"),
                {coligada, sessao});
  const bool estornaOutras =
      ExecSQLValor(QStringLiteral("SELECT ESTORNALANOUTRASESSAO FROM FSESSAOCAIXA (NOLOCK) WHERE "
                                  "CODCOLIGADA = :1 AND IDSESSAO = :2"),
                   {coligada, atual}, 0)
          .toInt() == 1;
  if (aberta && !estornaOutras)
    throw Exception(
        QStringLiteral("Este lançamento não foi baixado nesta Sessão de Caixa (%1), e sim na Sessão \"%2\", "
                       "que ainda está aberta.\rPortanto, não pode ser estornado (ter sua baixa cancelada).")
            .arg(atual)
            .arg(sessao));
  QVariant resposta = false;
  if (OnConfirmaSessaoCaixa) {
    resposta = sessao;
    OnConfirmaSessaoCaixa(nullptr, resposta);
  }
  if (!(resposta.typeId() == QMetaType::Bool && resposta.toBool()))
    throw Exception(QStringLiteral("Baixa não cancelada"));
}

void TCancel::CancelaBaixas(TDataSet* Lan, TDataSet* Extratos, TDataSet* ContDeb, TDataSet* ContCred, TDataSet* RatCCu,
                            TDataSet* RatDep, QStringList& RepassesAjustados, QStringList& Gerados,
                            QStringList& Baixados, int NumLote, const QString& DescricaoLote, bool OpcaoLote)
{
  ControlesDesligadosBx controles(Lan);
  DataCancelamentoPadrao();
  for (Lan->First(); !Lan->Eof(); Lan->Next()) {
    const int id = IntBx(Lan, "IDLAN");
    const int coligada = IntBx(Lan, "CODCOLIGADA");
    ColetaExtratos(Lan, Extratos);
    ColetaTributosGerados(Lan, Gerados);
    DesfazBaixaParcial(Lan, RatCCu, RatDep, Gerados);
    try {
      EstornaContabilizacaoBaixa(Lan, ContDeb, ContCred, NumLote, DescricaoLote, OpcaoLote);
    } catch (const Exception& e) {
      throw Exception(QStringLiteral("Erro ao excluir lançamentos contábeis. (%1)").arg(e.Message()));
    }
    if (LanTemRepasse(Lan))
      AtualizaRepasse(Lan, 110, Gerados, &RepassesAjustados);
    GravaCancelamentoBaixa(Lan, RatCCu, RatDep);
    if (EhPortugal)
      ReabreLetraOrigem(coligada, id);
    if (!NuloBx(Lan, "IDFAT")) {
      const Currency valorLan = CampoBx(Lan, "VALORORIGINAL")->AsCurrency();
      const Currency valor = ValorParcelaBaixaParcial > Currency(0) ? valorLan - ValorParcelaBaixaParcial : Currency(0);
      AtualizaFaturaPelaBaixa(Lan, 0, CampoBx(Lan, "DATACANCELBAIXA")->AsDate(), valor);
    }
    AtualizaStatusMovimentoEstorno(Lan, false);
    if (!NuloBx(Lan, "IDGUIA"))
      AtualizaGuiaPeriodo(coligada, IntBx(Lan, "IDGUIA"), Currency(), Currency(), Currency(), Currency());
    Baixados << QString::number(id);
  }
}

void TCancel::ColetaExtratos(TDataSet* Lan, TDataSet* Extratos)
{
  if (!AbertoBx(Extratos))
    return;
  const auto adiciona = [Extratos](const QVariant& Coligada, const QVariant& IdXcx, const QVariant& Tipo) {
    if (Extratos->Locate(QStringLiteral("CODCOLIGADA;IDXCX"), QVariantList{Coligada, IdXcx}))
      return;
    Extratos->Append();
    CampoBx(Extratos, "CODCOLIGADA")->SetValue(Coligada);
    CampoBx(Extratos, "IDXCX")->SetValue(IdXcx);
    CampoBx(Extratos, "TIPO")->SetValue(Tipo);
    Extratos->Post();
  };
  const int id = IntBx(Lan, "IDLAN");
  if (!NuloBx(Lan, "IDXCX")) {
    adiciona(CampoBx(Lan, "CODCOLXCX")->Value(), CampoBx(Lan, "IDXCX")->Value(),
             CampoBx(Lan, "STATUSEXTRATO")->Value());
    return;
  }
  const auto linhas =
      OpenSQLQuery(QStringLiteral("SELECT CODCOLIGADA, IDXCX, TIPO FROM FXCX (NOLOCK) WHERE CODCOLIGADA "
                                  "= :CODCOLIGADA AND IDLAN = :IDLAN"),
                   {IntBx(Lan, "CODCOLIGADA"), id});
  if (!linhas->IsEmpty()) {
    for (; !linhas->Eof(); linhas->Next())
      adiciona(linhas->Fields(0)->Value(), linhas->Fields(1)->Value(), linhas->Fields(2)->Value());
    return;
  }
  const Currency baixado = CampoBx(Lan, "VALORBAIXADO")->AsCurrency();
  if (ComChequeBx(Lan) || baixado <= Currency(0) || IntBx(Lan, "IDDEVOLUCAO") != 0 ||
      IntBx(Lan, "CLASSIFICACAO") == 8 || ExisteRelacaoLan(0, id, 2, 22))
    return;
  Extratos->Append();
  CampoBx(Extratos, "IDLAN")->SetValue(id);
  CampoBx(Extratos, "VALOR")->SetAsCurrency(baixado);
  Extratos->Post();
}

void TCancel::ColetaTributosGerados(TDataSet* Lan, QStringList& Gerados)
{
  const auto q = OpenSQLQuery(QStringLiteral("SELECT F.IDLAN FROM FRELLAN R (NOLOCK), FLAN F (NOLOCK) WHERE "
                                             "R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND R.TIPOREL = :3 AND F.CODCOLIGADA "
                                             "= R.CODCOLIGADA AND F.IDLAN = R.IDLANREL AND F.STATUSLAN <> :4 ORDER BY "
                                             "F.IDLAN"),
                              {IntBx(Lan, "CODCOLIGADA"), IntBx(Lan, "IDLAN"), 9, 2});
  for (; !q->Eof(); q->Next())
    Gerados << QString::number(q->Fields(0)->AsInteger());
}

void TCancel::DesfazBaixaParcial(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep, QStringList& Gerados)
{
  ValorParcelaBaixaParcial = Currency();
  const Currency valorLan = CampoBx(Lan, "VALORORIGINAL")->AsCurrency();
  Currency restante = valorLan;
  const int coligada = IntBx(Lan, "CODCOLIGADA");
  const int id = IntBx(Lan, "IDLAN");
  const bool adiantamento = CampoBx(Lan, "VALORBAIXADO")->AsCurrency() == Currency(0) &&
                            CampoBx(Lan, "VALORADIANTAMENTO")->AsCurrency() > Currency(0);
  QList<QPair<int, Currency>> parcelas;
  {
    const auto q = OpenSQLQuery(QStringLiteral("SELECT F.IDLAN, F.VALORORIGINAL FROM FRELLAN R (NOLOCK), FLAN F "
                                               "(NOLOCK) WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND R.TIPOREL = :3 "
                                               "AND F.CODCOLIGADA = R.CODCOLIGADA AND F.IDLAN = R.IDLANREL AND "
                                               "F.STATUSLAN <> :4 ORDER BY F.IDLAN"),
                                {coligada, id, 11, 2});
    for (; !q->Eof(); q->Next())
      parcelas << qMakePair(q->Fields(0)->AsInteger(), q->Fields(1)->AsCurrency());
  }
  for (const auto& [parcela, valor] : parcelas) {
    Gerados << QString::number(parcela);
    if (!adiantamento)
      ValorParcelaBaixaParcial = valor;
    restante = restante - valor;
    IncorporaTributosParcela(Lan, parcela);
    ExecSQLCommand(QStringLiteral(
                       "DELETE FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND IDLANREL = :3 AND TIPOREL = :4"),
                   {coligada, id, parcela, 11});
  }
  if (ValorParcelaBaixaParcial > Currency(0) && restante > Currency(0)) {
    const TPECXParametros* p = ParametrosPecuno();
    if (p->ObrigUsarRatDep != 4)
      EscalaRateioBx(RatDep, valorLan.ToDouble(), restante.ToDouble());
    if (p->ObrigUsarRatCCu != 4)
      EscalaRateioBx(RatCCu, valorLan.ToDouble(), restante.ToDouble());
  }
}

void TCancel::IncorporaTributosParcela(TDataSet* Lan, int IdParcela)
{
  const int coligada = CurrentCodColigada();
  const int id = IntBx(Lan, "IDLAN");
  QHash<QString, Currency> basesParcela;
  {
    const auto q = OpenSQLQuery(QStringLiteral("SELECT CODTRB, BASEDECALCULO FROM FTRBLAN WHERE CODCOLIGADA = :1 AND "
                                               "IDLAN = :2 ORDER BY IDTRBLAN"),
                                {coligada, IdParcela});
    for (; !q->Eof(); q->Next())
      if (!basesParcela.contains(q->Fields(0)->AsString()))
        basesParcela.insert(q->Fields(0)->AsString(), q->Fields(1)->AsCurrency());
  }
  QList<std::tuple<int, Currency, double>> novos;
  {
    const auto q = OpenSQLQuery(QStringLiteral("SELECT IDTRBLAN, CODTRB, BASEDECALCULO, ALIQUOTA FROM FTRBLAN WHERE "
                                               "CODCOLIGADA = :1 AND IDLAN = :2"),
                                {coligada, id});
    for (; !q->Eof(); q->Next()) {
      const auto achado = basesParcela.constFind(q->Fields(1)->AsString());
      if (achado != basesParcela.constEnd())
        novos << std::make_tuple(q->Fields(0)->AsInteger(), q->Fields(2)->AsCurrency() + achado.value(),
                                 q->Fields(3)->AsFloat());
    }
  }
  for (const auto& [idTrb, base, aliquota] : novos)
    ExecSQLCommand(QStringLiteral("UPDATE FTRBLAN SET BASEDECALCULO = :1, VALOR = :2 WHERE CODCOLIGADA = :3 AND "
                                  "IDTRBLAN = :4"),
                   {base.ToDouble(), Currency(base.ToDouble() * aliquota / 100.0).ToDouble(), coligada, idTrb});
  ExecSQLCommand(QStringLiteral("DELETE FROM FTRBLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2"), {coligada, IdParcela});
  ExecSQLCommand(QStringLiteral("DELETE FROM FRELLAN WHERE CODCOLIGADA = :1 AND IDLAN = :2 AND TIPOREL = :3"),
                 {coligada, id, 9});
}

void TCancel::EstornaContabilizacaoBaixa(TDataSet* Lan, TDataSet* ContDeb, TDataSet* ContCred, int NumLote,
                                         const QString& DescricaoLote, bool OpcaoLote)
{
  const int exportacao = IntBx(Lan, "STATUSEXPORTACAO");
  if (exportacao == 2 || exportacao == 8) {
    DataCancelamentoPadrao();
    int lote = NumLote;
    GravaLoteContabilFinanceiro(Lan, ContDeb, 3, 208, DataEstorno.date(), lote, DescricaoLote, ContCred, OpcaoLote);
    EditaSeNecessario(Lan);
    int novo;
    if (IntBx(Lan, "TIPOCONTABILLAN") == 2)
      novo = exportacao == 6 ? exportacao : 0;
    else
      novo = exportacao == 7 ? exportacao : 1;
    CampoBx(Lan, "STATUSEXPORTACAO")->SetValue(novo);
    CampoBx(Lan, "USUARIO")->SetValue(PEDadosApp()->GetCodUsuario());
    CampoBx(Lan, "DATAALTERACAO")->SetValue(DataCancelamento);
    const TDataSetNotifyEvent antes = Lan->BeforePost;
    Lan->BeforePost = nullptr;
    try {
      Lan->Post();
    } catch (...) {
      Lan->BeforePost = antes;
      throw;
    }
    Lan->BeforePost = antes;
  }
  if (EhPortugal) {
    const bool editando = Lan->State() == dsEdit;
    EditaSeNecessario(Lan);
    CampoBx(Lan, "CODDIARIOBAIXA")->Clear();
    CampoBx(Lan, "SEQDIARIOBAIXA")->Clear();
    Lan->Post();
    if (editando)
      Lan->Edit();
  }
  for (TDataSet* d : {ContDeb, ContCred})
    if (AbertoBx(d)) {
      d->First();
      while (!d->IsEmpty())
        d->Delete();
    }
}

void TCancel::ConsisteRateioPorValorBaixado(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep)
{
  if (!ParametrosPecuno()->ConsisteRatPorValorBx || ValorParcelaBaixaParcial != Currency(0))
    return;
  const Currency baixado = CampoBx(Lan, "VALORBAIXADO")->AsCurrency();
  if (baixado == Currency(0))
    return;
  const Currency valorLan = CampoBx(Lan, "VALORORIGINAL")->AsCurrency();
  if (AbertoBx(RatCCu))
    DistribuiRateio(RatCCu, 107, Lan, baixado, valorLan);
  if (AbertoBx(RatDep))
    DistribuiRateio(RatDep, 106, Lan, baixado, valorLan);
}

void TCancel::GravaCancelamentoBaixa(TDataSet* Lan, TDataSet* RatCCu, TDataSet* RatDep)
{
  ConsisteRateioPorValorBaixado(Lan, RatCCu, RatDep);
  EditaSeNecessario(Lan);
  if (!ComChequeBx(Lan))
    ConverteValoresMoedaVinculo(Lan);
  LimpaCamposBaixa(Lan);
  Lan->Post();
}

void TCancel::LimpaCamposBaixa(TDataSet* Lan)
{
  // the reversal writes the settlement columns that a user's edit may not change
  QList<TField*> liberados;
  for (int i = 0; i < Lan->FieldCount(); ++i)
    if (Lan->Fields(i)->ReadOnly) {
      Lan->Fields(i)->ReadOnly = false;
      liberados << Lan->Fields(i);
    }
  struct Volta {
    QList<TField*>& L;
    ~Volta()
    {
      for (TField* f : L)
        f->ReadOnly = true;
    }
  } volta{liberados};
  const auto limpa = [Lan](const char* Nome) { CampoBx(Lan, Nome)->Clear(); };
  const auto zera = [Lan](const char* Nome) { CampoBx(Lan, Nome)->SetValue(0); };
  const auto comFormula = [Lan](const char* Nome) { return !NuloBx(Lan, Nome); };
  limpa("DATABAIXA");
  limpa("DATAPAG");
  zera("VALORBAIXADO");
  CampoBx(Lan, "DATACANCELBAIXA")->SetValue(DataCancelamento);
  zera("STATUSLAN");
  limpa("DATACONTABILIZBX");
  limpa("NUMCONTABILBX");
  if (ParametrosPecuno()->UsarEventoContab)
    limpa("CODEVENTOBAIXA");
  limpa("CODBAIXA");
  const int classificacao = IntBx(Lan, "CLASSIFICACAO");
  if (classificacao == 6 || classificacao == 7 || classificacao == 11) {
    zera("VALORJUROS");
    zera("VALORMULTA");
  }
  if (!ComChequeBx(Lan)) {
    zera("VALORCAP");
    CampoBx(Lan, "NUMEROCHEQUE")->SetValue(QString());
    zera("STATUSEXTRATO");
    limpa("IDXCX");
    limpa("DATACHEQUE");
  }
  if (IntBx(Lan, "CNABSTATUS") == 4)
    zera("CNABSTATUS");
  limpa("CODDIARIOBAIXA");
  limpa("SEQDIARIOBAIXA");
  if (comFormula("FORMULACAPITALIZACAO"))
    zera("VALORCAP");
  if (comFormula("FORMULAJUROS"))
    zera("VALORJUROS");
  if (comFormula("FORMULAMULTA"))
    zera("VALORMULTA");
  if (comFormula("FORMULADESCONTO"))
    zera("VALORDESCONTO");
  for (int i = 1; i <= 8; ++i)
    if (!Lan->FieldByName(QStringLiteral("FORMULAVALOROP%1").arg(i))->IsNull())
      Lan->FieldByName(QStringLiteral("VALOROP%1").arg(i))->SetValue(0);
  if (!NuloBx(Lan, "IDNOTACREDITO"))
    zera("VALORNOTACREDITO");
  limpa("MOEDAVINCULO");
  zera("COTACAOBAIXA");
}

void TCancel::ReabreLetraOrigem(int Coligada, int IdLan)
{
  const TPECXParametros* p = ParametrosPecuno();
  const bool usa[] = {p->UsarDataOp1, p->UsarDataOp2, p->UsarDataOp3, p->UsarDataOp4, p->UsarDataOp5};
  const int fonte[] = {p->DefaultDataOp1, p->DefaultDataOp2, p->DefaultDataOp3, p->DefaultDataOp4, p->DefaultDataOp5};
  QString datas;
  for (int i = 0; i < 5; ++i)
    if (usa[i] && fonte[i] == 2)
      datas += QStringLiteral(", DATAOP%1 = NULL ").arg(i + 1);
  QSet<int> vistos{IdLan};
  int atual = IdLan;
  for (;;) {
    const int origem = ExecSQLValor(QStringLiteral("SELECT IDLAN FROM FRELLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                                   "IDLANREL = :2 AND TIPOREL IN (7, 8)"),
                                    {Coligada, atual}, 0)
                           .toInt();
    // a chain that comes back on itself ends where it started
    if (origem == 0 || vistos.contains(origem))
      return;
    vistos.insert(origem);
    const auto rel = OpenSQLQuery(QStringLiteral("SELECT R.TIPOREL, F.IDLAN, F.IDFAT FROM FRELLAN R (NOLOCK), FLAN F "
                                                 "(NOLOCK) WHERE R.CODCOLIGADA = :1 AND R.IDLAN = :2 AND "
                                                 "F.CODCOLIGADA = R.CODCOLIGADA AND F.IDLAN = R.IDLANREL"),
                                  {Coligada, origem});
    if (rel->IsEmpty())
      return;
    if (rel->Fields(0)->AsInteger() == 7) {
      if (!rel->Fields(2)->IsNull()) {
        const auto relacionado =
            OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN (NOLOCK) WHERE CODCOLIGADA = :1 AND IDLAN = :2"),
                         {Coligada, rel->Fields(1)->AsInteger()});
        AtualizaFaturaPelaBaixa(relacionado.get(), 0, CampoBx(relacionado.get(), "DATACANCELBAIXA")->AsDate(),
                                Currency());
      }
      ExecSQLCommand(QStringLiteral("UPDATE FLAN SET STATUSLAN    = :STATUSLAN,                 DATABAIXA    = NULL,  "
                                    "               VALORBAIXADO = 0.0000 ") +
                         datas + QStringLiteral("WHERE CODCOLIGADA = :CODCOLIGADA ") +
                         QStringLiteral("  AND IDLAN       = :IDLAN "),
                     {0, Coligada, origem});
    }
    atual = origem;
  }
}

void TCancel::NotificaCancelamentoBaixa(int IdLan, bool Flag)
{
  TQXSPlugin* plugins = QXSPlugin();
  const QString evento = QStringLiteral("TCancelaBaixaLancamento");
  if (!plugins || !plugins->Commands()->IsRegistered(evento))
    return;
  TPlgLancamento plg;
  plg.CodColigada = CurrentCodColigada();
  plg.IdLan = IdLan;
  plg.Flag = Flag;
  plugins->Commands()->Execute(evento, false, &plg);
}
