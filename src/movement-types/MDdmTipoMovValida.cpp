/*
 * Checks a movement type before it is saved and puts some dependent settings right. Valida runs a
 * numbered series of rules and throws at the first one broken, with a message for the user;
 * ConsisteItens goes on with rules about items, budget and taxes. Several steps also write: they
 * post rows being typed, create a missing accounting batch, delete companion rows or set a field,
 * so their order matters. Many columns are reached by name through TmvValLinha, which picks the
 * first of the header, item and extension rows that has the column. An absent column reads as
 * empty text or 0, and setting it does nothing.
 */
#include "MDCacheAPI.h"
#include "MDContabParam.h"
#include "MDParametros.h"
#include "MDdmTipoMov.h"
#include "MDuUtil.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "core/Exception.h"
#include "db/TField.h"

namespace {

// The text comes back trimmed, and a null or closed dataset, an absent column and a null field all
// read as an empty string. A rule that demands a value therefore refuses a type whose column is
// absent, while a test for a given letter simply does not match.
QString TmvValTexto(const TDataSet* D, const char* Campo)
{
  const TField* f = D && D->Active() ? D->FindField(QLatin1String(Campo)) : nullptr;
  return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Text that is not a whole number gives 0, so a null or absent flag counts as off.
int TmvValInteiro(const TDataSet* D, const char* Campo) { return TmvValTexto(D, Campo).toInt(); }

void TmvValPoe(TDataSet* D, const char* Campo, const QVariant& Valor)
{
  // A closed dataset or an absent column is passed over without an error, so a caller gets no sign
  // that nothing was written. Callers pass an empty QVariant to clear a field.
  if (D && D->Active())
    if (TField* f = D->FindField(QLatin1String(Campo)))
      f->SetValue(Valor);
}

// Marked noreturn because it always throws, so the code after a refusal can count on the refused
// case being gone.
[[noreturn]] void TmvValRecusa(const QString& Msg) { throw Exception(Msg); }

void TmvValExige(bool Condicao, const QString& Msg)
{
  // Condicao is what must hold, the reverse of the condition in an if that leads to TmvValRecusa.
  // Mind the sign when turning one form into the other.
  if (!Condicao)
    TmvValRecusa(Msg);
}

bool TmvValEm(const QString& Valor, std::initializer_list<const char*> Opcoes)
{
  // The comparison is exact and case-sensitive. Listing "" among the options also catches a null
  // or absent column, because TmvValTexto gives empty text for both.
  for (const char* o : Opcoes)
    if (Valor == QLatin1String(o))
      return true;
  return false;
}

// Deletes the type's rows of a cached companion dataset (written with the save); rows of
// another type still shown while a new one is inserted are kept.
void TmvValApagaTodas(TDataSet* D, const QString& CodTmv)
{
  if (!D || !D->Active())
    return;
  // Ends the edit of a row still being typed, so that the walk below meets it like the others.
  D->CheckBrowseMode();
  D->First();
  // Delete leaves the dataset on the row that follows, so Next is called only for a row that is
  // kept; calling it after a delete as well would skip a row.
  while (!D->Eof()) {
    if (TmvValTexto(D, "CODTMV") == CodTmv)
      D->Delete();
    else
      D->Next();
  }
}

}  // namespace

TConfereCalculoTipoMov& ConfereCalculoTipoMov()
{
  // Being static inside the function, the holder is built on the first call, whatever the order in
  // which files are initialised, and callers share it through the reference. It is empty until a
  // function is assigned, which is why Valida tests it before calling.
  static TConfereCalculoTipoMov confere;
  return confere;
}

void TdmTipoMov::ConfereGeracaoTransferencia()
{
  const QString cod = TmvValTexto(TTMV, "CODTMV");
  // The rules below concern codes such as 3.1.02 with GERAMOVPED at 1; other types leave here
  // untested.
  if (!cod.startsWith(u"3.1") || TmvValInteiro(TTMV, "GERAMOVPED") != 1)
    return;
  const QString ped = TmvValTexto(TTMV, "CODTMVPED");
  // Emptiness is tested first, since an empty code would also fail the group test further down and
  // give a less helpful message.
  TmvValExige(!ped.isEmpty(), QStringLiteral("O campo \"Tipo de movimento Gerado\" deverá ser preenchido."));
  TmvValExige(ped != cod, QStringLiteral("O campo \"Tipo de Movimento Gerado\" \rnão poderá ser igual ao tipo de "
                                         "movimento em questão."));
  TmvValExige(ped.startsWith(u"3.1"), QStringLiteral("O campo \"Tipo de Movimento Gerado\", \rdeverá ser do grupo de "
                                                     "tipos de movimentos que começa com \"3.1\"."));
  TmvValExige(TmvValInteiro(TTMV, "BAIXAGERACAOPED") == 1,
              QStringLiteral("O campo \"Baixar transfêrencia após geração\" \rdeverá ser marcado."));
  TmvValExige(TmvValInteiro(TTMV, "CONFIRMABAIXAPED") != 1,
              QStringLiteral("O campo \"Pede confirmação da baixa do pedido\", \rnão poderá ser marcado."));
  TmvValExige(TmvValInteiro(TTMV, "NAOAGRUPARITENSPED") == 1,
              QStringLiteral("O campo \"Não agrupar quantidades de itens iguais\" \rdeverá ser ser marcado."));
  TmvValExige(TmvValInteiro(TTMV, "MARCARITENSFATPED") != 1,
              QStringLiteral("O campo \"Marcar os itens que farão parte do movimento gerado\" \rnão poderá ser "
                             "marcado."));
  TmvValExige(TmvValInteiro(TTMV, "GERAMOVAUTOPED") == 1,
              QStringLiteral("O campo \"Não selecionar tipo de movimento gerado durante faturamento\" \rdeverá ser "
                             "marcado."));
  // Only N is refused here, so an empty column passes, whereas TIPODESTIN below has to be exactly
  // E.
  TmvValExige(TmvValTexto(TTMV, "EDICAOLOCALSAIDA") != u"N",
              QStringLiteral("O campo \"Edição do Local de Saída\" \rnão poderá permanecer como Não Edita."));
  TmvValExige(TmvValTexto(TTMV, "TIPODESTIN") == u"E",
              QStringLiteral("O campo \"Destinatário\" deve ser preenchido com Empresa."));
}

void TdmTipoMov::ConfereLoteContabil(const QString& Codigo, const QString& Descricao, bool Estorno)
{
  const QString cod = TmvValTexto(TTMV, "CODTMV");
  auto atual = OpenSQLQuery(QStringLiteral("SELECT CODLOTERATIUM, CODLOTEESTORNO FROM TITMTMV WHERE CODCOLIGADA = :1 "
                                           "AND CODTMV = :2"),
                            {CurrentCodColigada(), cod});
  // The index follows the SELECT list: 0 is CODLOTERATIUM and 1 is CODLOTEESTORNO. A type without
  // a stored row reads as empty, so a batch code given to it is checked.
  const QString guardado = atual->Eof() ? QString() : atual->Fields(Estorno ? 1 : 0)->AsString().trimmed();
  atual->Close();
  // An unchanged code is accepted without looking at CLOTE again; only a newly chosen one can be
  // created or refused.
  if (Codigo == guardado)
    return;
  auto lote = OpenSQLQuery(QStringLiteral("SELECT INTEGRAAPLICACAO FROM CLOTE WHERE CODCOLIGADA = :1 AND CODLOTE = :2"),
                           {CurrentCodColigada(), Codigo.toInt()});
  // A batch that does not exist is created on the spot by a direct INSERT, not through the cached
  // datasets that wait for the save. It gets the mark T, the value the other branch demands of an
  // existing batch. A period date that is not valid is stored as null.
  if (lote->Eof()) {
    // the entry period as it stands now
    CarregaParametrosContabeis();
    const TRegParams& par = ParametrosContabeis();
    ExecSQLCommand(QStringLiteral("INSERT INTO CLOTE (CODCOLIGADA, CODLOTE, DESCRICAO, INTEGRAAPLICACAO, DATAINICIAL, "
                                  "DATAFINAL, VALOR) VALUES (:1, :2, :3, :4, :5, :6, :7)"),
                   {CurrentCodColigada(), Codigo.toInt(), Descricao.left(60), QStringLiteral("T"),
                    par.InicioPeriodo.isValid() ? QVariant(par.InicioPeriodo.startOfDay()) : QVariant(),
                    par.FimPeriodo.isValid() ? QVariant(par.FimPeriodo.startOfDay()) : QVariant(), 0});
  } else if (lote->Fields(0)->AsString() != u"T") {
    TmvValRecusa(QStringLiteral("Código do lote contábil já está em uso no QX RATIUM por outro sistema."));
  }
}

void TdmTipoMov::ConfereTipoDocFaturamento(const QString& CodTdo)
{
  // Comes before the early return, so the field is made required or optional even when CodTdo is
  // empty.
  if (TField* dup = TTMV->FindField(QStringLiteral("CODTDOLANDUP")))
    dup->Required = TmvValInteiro(TTMV, "FATURA") == 1 && TmvValTexto(TTMVEXT, "BUSCARTIPODOCDUPEM") == u"T";
  if (CodTdo.isEmpty())
    return;
  TCacheTipoDocItem* tdo = CacheTipoDoc() ? CacheTipoDoc()->GetTipoDoc(CodTdo) : nullptr;
  if (!tdo)
    return;
  // Counts the positions the mask cannot use: one when TipoSeq is L, otherwise two, plus one for a
  // separator. With a size of 8, a TipoSeq other than L and a separator, 8 - 3 leaves 5, so a mask
  // of 5 positions passes and one of 6 is refused.
  int reservadas = tdo->TipoSeq == u"L" ? 1 : 2;
  if (!tdo->SeparadorSeq.trimmed().isEmpty())
    ++reservadas;
  const TPECXParametros* fin = ParametrosPecuno();
  // A size of 8 applies when there are no parameters or their size is not positive.
  const int tamanho = fin && fin->TamNumeroDoc > 0 ? fin->TamNumeroDoc : 8;
  const int permitido = tamanho - reservadas;
  if (TmvValTexto(TTMV, "MASCARANUMEROMOV").size() > permitido)
    TmvValRecusa(QStringLiteral("O tipo de documento de faturamento exige uma máscara do número de movimento com o "
                                "máximo de %1 posições.")
                     .arg(permitido));
}

bool TdmTipoMov::AfetaSaldoOuCusto() const
{
  // Goes through EFEITOSALDOA1 to A10 and B1 to B10, in both the header and the item row, and
  // stops at the first A or D. An N, an empty value or an absent column counts as no effect. The
  // two replacement cost flags are looked at only when no balance is affected.
  for (int i = 1; i <= 10; ++i)
    for (const char* l : {"A", "B"}) {
      // Kept in a variable because constData() points into the array, which has to outlive both
      // calls below.
      const QByteArray c = QStringLiteral("EFEITOSALDO%1%2").arg(QLatin1String(l)).arg(i).toLatin1();
      if (TmvValEm(TmvValTexto(TTMV, c.constData()), {"A", "D"}) ||
          TmvValEm(TmvValTexto(TitmTMV, c.constData()), {"A", "D"}))
        return true;
    }
  return TmvValInteiro(TTMV, "AFETACUSTOREP") == 1 || TmvValInteiro(TTMV, "AFETACUSTOREPB") == 1;
}

bool TdmTipoMov::CentroCustoPermiteLancamento(const QString& CodCCusto) const
{
  // A cost centre the company does not have gives no row, so it counts as one that does not permit
  // entries.
  return ExistsSQL(QStringLiteral("SELECT 1 FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2 AND PERMITELANC = "
                                  ":3"),
                   {CurrentCodColigada(), CodCCusto, QStringLiteral("T")});
}

namespace {

// A column of any of the three parameter rows, in the order header, item, extension.
TDataSet* TmvValLinha(const TdmTipoMov* M, const char* Campo)
{
  // The first match wins: a column found in both header and item is taken from the header. A rule
  // that means the item or the extension row has to name TitmTMV or TTMVEXT itself.
  for (TDataSet* d :
       {static_cast<TDataSet*>(M->TTMV), static_cast<TDataSet*>(M->TitmTMV), static_cast<TDataSet*>(M->TTMVEXT)})
    if (d && d->Active() && d->FindField(QLatin1String(Campo)))
      return d;
  // When no open row has the column, the header is returned so that callers need no null test;
  // reading the column there gives empty text and writing it does nothing.
  return M->TTMV;
}

}  // namespace

void TdmTipoMov::LimpaCodigoSeparacao()
{
  // Only the grid pair is cleared; the lot pair, POSINICIALCODLOTE and TAMCODLOTE, keeps its
  // values. ConsisteItens calls this just before it refuses a type that has both pairs.
  for (const char* c : {"POSINICIALCODGRADE", "TAMCODGRADE"})
    TmvValPoe(TmvValLinha(this, c), c, QVariant());
}

void TdmTipoMov::ConsisteAjusteCustoFilial()
{
  // t finds the row by column name and n turns the same text into a number, with 0 for an empty
  // one. Two settings are read straight from TTMVEXT below, so that a column of the same name in
  // the header or item cannot take their place.
  auto t = [this](const char* c) { return TmvValTexto(TmvValLinha(this, c), c); };
  auto n = [&t](const char* c) { return t(c).toInt(); };
  const QString cod = t("CODTMV");
  TmvValExige(cod.startsWith(u'4'),
              QStringLiteral("Movimento para ajuste de custo por filial deve ser do tipo '%1'.").arg(4));
  TmvValExige(t("EDICAONUMEROMOV") == u"M",
              QStringLiteral("Movimento para ajuste de custo por filial deve ter numeração como \"Mostra\"."));
  TmvValExige(t("EDICAODATAEMISSAO") != u"N",
              QStringLiteral("Movimento para ajuste de custo por filial deve editar \"Data de Emissão\"."));
  TmvValExige(t("FLAGDATAMOV") == u"0", QStringLiteral("Movimento para ajuste de custo por filial deve ter como Data "
                                                       "do Movimento Default a \"Data de Emissão\"."));
  TmvValExige(t("TIPOEMITENTE") == u"E" && t("TIPODESTIN") == u"E",
              QStringLiteral("Movimento para ajuste de custo por filial deve ter Emitente e Destinatário como "
                             "\"Empresa\"."));
  TmvValExige(TmvValTexto(TTMVEXT, "EDICAOFILIAL") != u"M" && t("EDICAOLOCALESTOQUE") != u"M" &&
                  t("EDICAOLOCALESTOQUEDESTINO") == u"N",
              QStringLiteral("Movimento para ajuste de custo por filial não pode ter Filial ou Local de Emissão como "
                             "\"Mostra\", ou usar Local de Estoque Destino."));
  TmvValExige(t("QUALTIPOUNID") == u"E", QStringLiteral("Movimento para ajuste de custo por filial deve ter "
                                                        "\"Unidade de Medida Padrão\" como \"Unidade de Controle.\""));
  TmvValExige(t("EFEITOSALDOB2") != u"N",
              QStringLiteral("Movimento para ajuste de custo por filial deve afetar o saldo financeiro."));
  const QString fisico = QStringLiteral(
      "Efeito do Saldo Físico para movimento de ajuste do custo por filial deve ser "
      "o mesmo do Saldo Financeiro.");
  const QString ajuste =
      QStringLiteral("Efeito do Ajuste de Custo Médio por Filial deve ser o mesmo do Saldo Financeiro.");
  const int ajustar = TmvValInteiro(TTMVEXT, "AJUSTARCUSTOMEDIOFILIAL");
  // The settings must point the same way. An increase needs EFEITOSALDOB2 and EFEITOSALDOA2 at A
  // and AJUSTARCUSTOMEDIOFILIAL at 1; a decrease needs both at D and the adjustment at 2. The
  // formula is examined for the increase alone.
  if (t("EFEITOSALDOB2") == u"A") {
    TmvValExige(t("EFEITOSALDOA2") == u"A", fisico);
    TmvValExige(ajustar == 1, ajuste);
    auto f = OpenSQLQuery(QStringLiteral(
                              "SELECT TEXTO FROM GFORMULA WHERE CODCOLIGADA = :1 AND APLICACAO = :2 AND CODIGO = :3"),
                          {CurrentCodColigada(), QStringLiteral("T"), t("CODFRMVALORFINANC")});
    // A formula that is not found reads as empty and is refused. The text is compared as written:
    // both orders of the product pass, but "KQT * KPU" with inner spaces does not.
    const QString texto = f->Eof() ? QString() : f->Fields(0)->AsString().trimmed();
    TmvValExige(texto == u"KQT*KPU" || texto == u"KPU*KQT",
                QStringLiteral("Fórmula Valor Financeiro do movimento para ajuste positivo de custo por filial deve "
                               "ser \"KQT*KPU\"."));
  } else if (t("EFEITOSALDOB2") == u"D") {
    TmvValExige(t("EFEITOSALDOA2") == u"D", fisico);
    TmvValExige(ajustar == 2, ajuste);
  }
  bool outros = false;
  // Balance 2 is left out because it is dealt with above. A blank value also differs from N, so it
  // counts as an effect and is refused.
  for (int i = 1; i <= 10; ++i)
    if (i != 2)
      outros = outros || t(QStringLiteral("EFEITOSALDOA%1").arg(i).toLatin1().constData()) != u"N";
  TmvValExige(!outros,
              QStringLiteral("Movimento para ajuste de custo por filial não deve ter efeito sobre os outros saldos."));
  TmvValExige(n("ITEMREPETIDO") == 1,
              QStringLiteral("Movimento para ajuste de custo por filial não pode permitir itens repetidos."));
  if (ajustar == 1)
    TmvValExige(t("EDICAOPRECO") != u"N",
                QStringLiteral("Movimento para ajuste de custo por filial deve editar preço\"."));
  TmvValExige(n("EDITAPRECOTOTIT") == 1,
              QStringLiteral("Movimento para ajuste de custo por filial não pode \"Editar Preço Total\"."));
  TmvValExige(n("USATRBMOV") == 1 || n("USATRBIT") == 1,
              QStringLiteral("Movimento para ajuste de custo por filial não pode ter tributos informados."));
  TmvValExige(n("GERAESCRITURACAO") == 1 || n("FATURA") == 1,
              QStringLiteral("Movimento para ajuste de custo por filial não pode gerar escrituração ou faturamento."));
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Applies while the conversion date is still null: a type under edit that already has movements
  // cannot take the adjustment. Without parameters, or once the date is set, the movements are not
  // looked up.
  if (TTMVEXT->State() == dsEdit && par && par->DataConvCustoFilial().isNull())
    TmvValExige(!ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                           {CurrentCodColigada(), cod}),
                QStringLiteral("Parâmetro de Ajuste de Custo Médio por Filial não pode ser marcado pois já existem "
                               "movimentos criados para este tipo."));
  // The type itself is left out of the count, so a limit of two types reads as at most one other:
  // 0 or 1 passes and 2 is refused. COUNT returns a row in any case, so Eof is not tested.
  auto q = OpenSQLQuery(QStringLiteral("SELECT COUNT(*) FROM TTMVEXT WHERE CODCOLIGADA = :1 AND CODTMV <> :2 AND "
                                       "AJUSTARCUSTOMEDIOFILIAL <> 0"),
                        {CurrentCodColigada(), cod});
  TmvValExige(q->Fields(0)->AsInteger() <= 1,
              QStringLiteral("Somente podem ser definidos dois tipos de movimento para ajuste de custo por filial."));
}

void TdmTipoMov::ConsisteDesmarcarAjusteCusto()
{
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString cod = TmvValTexto(TTMV, "CODTMV");
  // The query stands last in the condition, so TMOV is searched only for a group 4 type under edit
  // with the conversion date set.
  if (TTMVEXT->State() == dsEdit && par && !par->DataConvCustoFilial().isNull() && cod.startsWith(u'4') &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TMOV WHERE CODCOLIGADA = :1 AND CODTMV = :2"),
                {CurrentCodColigada(), cod}))
    TmvValRecusa(QStringLiteral("Parâmetro de Ajuste de Custo Médio por Filial não pode ser desmarcado."));
}

void TdmTipoMov::ConsisteEscrituracao()
{
  auto t = [this](const char* c) { return TmvValTexto(TmvValLinha(this, c), c); };
  if (TmvValInteiro(TitmTMV, "GERAESCRITURACAO") != 1)
    return;
  const QString edicao = t("EDICAODATALANCAMENTO");
  const QString data = t("DATALANCAMENTO");
  if (edicao != u"E" && data.isEmpty())
    TmvValRecusa(QStringLiteral("Tipo de Movimento que gera Escrituração Fiscal deve possuir Data de Lançamento"));
  if (edicao == u"E")
    return;
  // Ties a value of DATALANCAMENTO to the default and edit columns of the date it points at. With
  // "2", DATADIGIT at N and EDICAODIGIT at M or N, the posting date would rest on a date that has
  // neither a default nor an editable field, so the type is refused with a message naming "Data
  // Extra 1".
  struct {
    const char* Data;
    const char* Padrao;
    const char* Edicao;
    const char* Nome;
  } const regras[] = {{"1", "DATASAIDA", "EDICAOSAIDA", "Data de Entrada/Saída"},
                      {"2", "DATADIGIT", "EDICAODIGIT", "Data Extra 1"},
                      {"3", "DATADATA", "EDICAODATA", "Data Extra 2"}};
  for (const auto& r : regras)
    if (data == QLatin1String(r.Data) && t(r.Padrao) == u"N" && TmvValEm(t(r.Edicao), {"M", "N"}))
      TmvValRecusa(QStringLiteral("O default da %1 deve ser preenchido").arg(QString::fromUtf8(r.Nome)));
}

void TdmTipoMov::Valida()
{
  // The first broken rule throws and the later ones are not reached, yet what earlier steps wrote
  // to the datasets stays there. Where a rule names a dataset instead of using t or n, it needs
  // the value of that row, because t and n stop at the first row having the column.
  auto t = [this](const char* c) { return TmvValTexto(TmvValLinha(this, c), c); };
  auto n = [&t](const char* c) { return t(c).toInt(); };
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  const QString cod = TmvValTexto(TTMV, "CODTMV");
  // 1
  ConfereGeracaoTransferencia();
  // 2
  if (TTMV->State() != dsInsert) {
    const QString posicao =
        QStringLiteral("O tipo de movimento não está posicionado corretamente. Impossível continuar alteração.");
    // This is not asked of a type being inserted. A blank code passes as well, because Salva fills
    // it from the header; a different code means that the row belongs to another type, and saving
    // would mix the two.
    for (TQXSQuery* q : {TitmTMV, TTMVEXT})
      if (q->Active() && !q->IsEmpty())
        TmvValExige(TmvValTexto(q, "CODTMV").isEmpty() || TmvValTexto(q, "CODTMV") == cod, posicao);
  }
  // 3: the companion rows being typed reach their records
  for (TQXSQuery* q : {qSerieTmv, qTtmvTipoDoc, qUsrTMV})
    if (q->Active() && (q->State() == dsEdit || q->State() == dsInsert))
      q->Post();
  // 4
  if (t("EDICAONUMEROMOV") == u"P" && t("BUSCARNUMEROMOV").isEmpty())
    TmvValRecusa(
        QStringLiteral("Para utilizar Numeração Personalizada é preciso preencher o campo \"Buscar Número "
                       "Em\"."));
  // 5: last-level codes
  if (UltimoNivel(cod) && qSerieTmv->Active()) {
    // Only rows with this type's code are counted, as the dataset may show others. The walk leaves
    // the dataset at its end.
    int series = 0, principais = 0;
    for (qSerieTmv->First(); !qSerieTmv->Eof(); qSerieTmv->Next())
      if (TmvValTexto(qSerieTmv, "CODTMV") == cod) {
        ++series;
        if (TmvValInteiro(qSerieTmv, "PRINCIPAL") == 1)
          ++principais;
      }
    // The three tests go from general to particular so that the message fits the case: no series
    // at all, series but none principal, more than one principal. Three series with PRINCIPAL at 1
    // in just one of them pass.
    TmvValExige(series > 0, QStringLiteral("Nenhuma série foi informada para este tipo de movimento."));
    TmvValExige(principais > 0, QStringLiteral("Deve ser informada a série principal para este tipo de movimento."));
    TmvValExige(principais == 1, QStringLiteral("Informe apenas uma série principal para este tipo de movimento."));
  }
  // 6
  if (TmvValEm(t("EDICAONATUREZA"), {"N", ""}) && TmvValInteiro(TitmTMV, "EDITANATIT") != 0)
    TmvValRecusa(QStringLiteral("Não é possível selecionar natureza sem habilitar sua edição para o movimento."));
  // 7
  if (n("USAREVC") > 0) {
    const QString lote = TmvValTexto(TitmTMV, "CODLOTERATIUM");
    TmvValExige(!lote.isEmpty(), QStringLiteral("Código do lote contábil não foi definido."));
    // Used as the description if ConfereLoteContabil has to create the batch: the name Compra and
    // the code 1.2.01 give "Compra(1.2.01)". The reversal batch gets "- ESTORNO" added and is
    // optional, unlike the main one.
    const QString descricao = TmvValTexto(TTMV, "NOME") + QStringLiteral("(") + cod + QStringLiteral(")");
    ConfereLoteContabil(lote, descricao, false);
    const QString estorno = TmvValTexto(TitmTMV, "CODLOTEESTORNO");
    if (!estorno.isEmpty())
      ConfereLoteContabil(estorno, descricao + QStringLiteral("- ESTORNO"), true);
  }
  // 8
  if (TmvValInteiro(TitmTMV, "GERARTPRDCFOAUTO") == 1 && t("TIPOEMITENTE") == u"E" && t("TIPODESTIN") == u"E")
    TmvValRecusa(
        QStringLiteral("Não é possível habilitar o cadastramento de fornecedores do produto automaticamente "
                       "pois o Emitente ou o Destinatário deve ser do tipo Fornecedor"));
  // 9
  if (n("FATURA") == 1) {
    // The invoice's document type is checked only for F, the duplicate's in both cases. With F the
    // number mask therefore has to fit the smaller of the two limits.
    if (t("TIPODOCGERADO") == u"F")
      ConfereTipoDocFaturamento(t("CODTDOLANNF"));
    ConfereTipoDocFaturamento(t("CODTDOLANDUP"));
    if (TmvValTexto(TitmTMV, "COPIALANCTOSPFAT") == u"D" && n("FATURAMANUTENCAO") == 0)
      TmvValRecusa(
          QStringLiteral("Parâmetro \"Fatura na Inclusão\" deve estar habilitado para possibilitar a cópia "
                         "dos lançamentos!"));
    if (t("NUMERACAOLAN") == u"T" && t("TIPODOCGERADO") != u"F")
      TmvValRecusa(QStringLiteral("Numeração sequencial por fatura exige a geração de fatura!"));
  }
  // 10
  if (cod.startsWith(u"3.2") && t("PAGOURECLAN") != u"3")
    TmvValPoe(TmvValLinha(this, "PAGOURECLAN"), "PAGOURECLAN", QStringLiteral("3"));
  // 11
  if (t("TIPODOCGERADO") == u"F" && t("CODTDOLANNF") == t("CODTDOLANDUP"))
    TmvValRecusa(
        QStringLiteral("Faturamento c/ Tipo de Documento \"Fatura\" Deve Ter Doc. NF Diferente de Doc. "
                       "Dup."));
  // 12
  if (n("FATURA") == 1 && TmvValInteiro(TitmTMV, "EDITARFORMAPAGAMENTO") != 1 &&
      !TmvValEm(t("EDICAOCONDPGTO").left(1), {"E", "M"}))
    TmvValRecusa(QStringLiteral("Não é possível faturar o movimento sem editar condição de pagamento."));
  // 13
  if (cod < u"4") {
    // The test above compares text, so "3.2.01" enters because it sorts before "4". The accepted
    // lengths are 1, 3 and that of the full mask: with a mask of 6 positions, 1, 1.1 and 1.1.01
    // pass and 1.1.1 is refused. Without parameters the mask length is 0, which leaves 1 and 3 for
    // a filled code.
    const int mascara = par ? par->MascCodTipoMov().size() : 0;
    const QString invalido = QStringLiteral("Código tem numeração inválida!");
    TmvValExige(cod.size() == 1 || cod.size() == 3 || cod.size() == mascara, invalido);
    // The first digit selects the module that must be active: purchases for 1, invoicing for 2,
    // stock for 3. A code that starts otherwise passes, and without parameters the modules are not
    // tested.
    const bool ativo = !par || (cod.startsWith(u'1') && par->ComprasAtivo()) ||
                       (cod.startsWith(u'2') && par->FaturamentoAtivo()) ||
                       (cod.startsWith(u'3') && par->EstoqueAtivo()) || !TmvValEm(cod.left(1), {"1", "2", "3"});
    TmvValExige(ativo, invalido);
  }
  // 14, 15: work accounts
  const QString contaTrabalho = TmvValTexto(TitmTMV, "USACONTATRABALHO").left(1);
  // These five values share the rules in the block below and the demand for a client as recipient.
  // The values E and C, tested afterwards, ask only that the related movement be editable.
  const bool geraConta = TmvValEm(contaTrabalho, {"B", "F", "G", "P", "V"});
  if (geraConta) {
    TmvValExige(t("EDICAONUMEROMOV") == u"M", QStringLiteral("Tipo de Movimento de geração de conta trabalho tem que "
                                                             "ter numeração sequencial."));
    TmvValExige(t("EDICAOLOCALESTOQUE") == u"M",
                QStringLiteral("A edição do local de edição deve ser \"Mostra\" em tipo de movimento que gera conta "
                               "trabalho."));
    TmvValExige(n("FATURA") != 1,
                QStringLiteral("Tipo de Movimento de geração de conta trabalho não pode ser faturado."));
    TmvValExige(!AfetaSaldoOuCusto(),
                QStringLiteral("Tipo de Movimento de geração de conta trabalho não pode alterar estoques nem custos."));
  }
  if (contaTrabalho == u"E" && n("EDICAONUMPEDIDO") != 1)
    TmvValRecusa(
        QStringLiteral("Tipo de Movimento de acerto de entrada de conta trabalho deve editar movimento "
                       "relacionado."));
  if (contaTrabalho == u"C" && n("EDICAONUMPEDIDO") != 1)
    TmvValRecusa(
        QStringLiteral("Tipo de Movimento de entrada conta trabalho por devolução de produto acabado deve "
                       "editar movimento relacionado."));
  if (geraConta && t("TIPODESTIN") != u"C")
    TmvValRecusa(QStringLiteral("Este tipo de Movimento de conta trabalho deve ter destinatário \"Cliente\"."));
  // 16
  if (TmvValInteiro(TitmTMV, "USARCUSTOMOVRELAC") == 1 && n("EDICAONUMPEDIDO") != 1 && n("USARDEVOLUCAO") == 0 &&
      TmvValInteiro(TTMVEXT, "USARCOPIA") != 1)
    TmvValRecusa(
        QStringLiteral("Tipo de Movimento que busca custo no mov. relacionado deve editar movimento "
                       "relacionado ou utilizar devolução."));
  // 17
  const QString natureza = QStringLiteral("Tipo de Movimento do grupo %1 deve ser do tipo %2");
  // Only the opposite letter is refused, so an empty nature passes in both groups.
  if ((cod.startsWith(u"1.1") || cod.startsWith(u"1.2")) && t("TIPONATUREZANOTA") == u"S")
    TmvValRecusa(natureza.arg(1).arg(QStringLiteral("Entrada")));
  if ((cod.startsWith(u"2.1") || cod.startsWith(u"2.2")) && t("TIPONATUREZANOTA") == u"E")
    TmvValRecusa(natureza.arg(2).arg(QStringLiteral("Saída")));
  // 18
  if (n("NUMEROPRECOVEND") != 0 && t("CODFRMPRECOVEND").isEmpty())
    TmvValRecusa(QStringLiteral("Informe a fórmula para atualização do preço de venda ") + t("NUMEROPRECOVEND"));
  // 19
  if (n("GERAMOVPED") == 1 && (TmvValInteiro(TitmTMV, "TIPOMOVCOMPRAS") == 1 || n("GERAMOVAUTOPED") != 0) &&
      t("CODTMVPED").isEmpty())
    TmvValRecusa(QStringLiteral("O tipo de movimento gerado deve ser informado."));
  // 20
  const QString custoRep = QStringLiteral("A fórmula do custo de reposição %1 deve ser informada.");
  if (n("AFETACUSTOREP") == 1 && t("CODFRMCUSTOREP").isEmpty())
    TmvValRecusa(custoRep.arg(QStringLiteral("A")));
  if (n("AFETACUSTOREPB") == 1 && t("CODFRMCUSTOREPB").isEmpty())
    TmvValRecusa(custoRep.arg(QStringLiteral("B")));
  // 21: cost centres of the header and of the item
  bool aceitos = true;
  // aceitos stays false once a centre is refused, which also spares the query for the second one.
  // An empty centre is accepted without a lookup.
  for (TDataSet* d : {static_cast<TDataSet*>(TTMV), static_cast<TDataSet*>(TitmTMV)}) {
    const QString cc = TmvValTexto(d, "CODCCUSTO");
    if (aceitos && !cc.isEmpty())
      aceitos = CentroCustoPermiteLancamento(cc);
  }
  if (!aceitos)
    TmvValRecusa(QStringLiteral("Centro de Custo selecionado não permite lançamentos!"));
  // 22
  // a database without the events table has no inactive event
  if (n("USAREVC") >= 1 && n("USAREVC") <= 3 && !t("CODEVENTO").isEmpty() &&
      ExisteTabela(TTMV->Database(), QStringLiteral("TEVENTOSCONT")) &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TEVENTOSCONT WHERE CODCOLIGADA = :1 AND CODEVENTO = :2 AND INATIVO = 1"),
                {CurrentCodColigada(), t("CODEVENTO")})) {
    // the event field is named by its column
    TmvValRecusa(QStringLiteral("CODEVENTO Inativo."));
  }
  // 23
  if (TmvValInteiro(TTMVEXT, "EDITADADOSCOLETA") == 1 && n("INFORMACIFFOB") == 0)
    TmvValRecusa(
        QStringLiteral("Tipo de Frete é obrigatório para a opção \"Edita Dados de Cálculo do Frete da "
                       "Mercadoria\"."));
  // 24
  if (TmvValInteiro(TTMVEXT, "AJUSTESALDOFINANCEIRO") == 1) {
    TmvValExige(cod.startsWith(u'4'),
                QStringLiteral("Movimento para ajuste de saldo financeiro deve ser do tipo '%1'.").arg(4));
    bool afeta = false;
    // The ten A balances have to read N; a blank one differs from N and is refused as well.
    for (int i = 1; i <= 10; ++i)
      afeta = afeta || t(QStringLiteral("EFEITOSALDOA%1").arg(i).toLatin1().constData()) != u"N";
    TmvValExige(!afeta, QStringLiteral("Movimento para ajuste de saldo financeiro não pode afetar saldos."));
    TmvValExige(t("EFEITOSALDOB2") == u"D", QStringLiteral("Efeito sobre o saldo financeiro incorreto para "
                                                           "movimento de ajuste de saldo financeiro."));
    TmvValExige(TmvValEm(t("EDICAOLOCALESTOQUE"), {"E", "M"}),
                QStringLiteral("Movimento para ajuste de saldo financeiro deve usar Local de Emissão."));
    // The two adjustments exclude each other, so a type that reaches step 25 with the branch cost
    // adjustment set does not have the financial balance adjustment at 1.
    TmvValExige(TmvValInteiro(TTMVEXT, "AJUSTARCUSTOMEDIOFILIAL") == 0,
                QStringLiteral("Movimento para ajuste de saldo financeiro não pode ser usado para ajuste de custo por "
                               "filial."));
  }
  // 25
  if (TmvValInteiro(TTMVEXT, "AJUSTARCUSTOMEDIOFILIAL") != 0)
    ConsisteAjusteCustoFilial();
  else
    ConsisteDesmarcarAjusteCusto();
  // 26
  if (TmvValInteiro(TitmTMV, "GERAESCRITURACAO") == 1 && TmvValEm(t("EDICAOSAIDA"), {"", "N"}))
    TmvValRecusa(QStringLiteral("Tipo de Movimento que gera Escrituração Fiscal deve possuir Data de Entrada/Saída"));
  // 27
  if (n("USATRBMOV") != 1)
    TmvValApagaTodas(qTrbTmv, cod);
  // 28
  // a type being inserted has no tax rows yet
  const bool novo = TTMV->State() == dsInsert;
  // The check is optional, and an empty holder is skipped. For a new type the two tax datasets are
  // replaced by null, so a function assigned to the holder must accept null for them.
  if (ConfereCalculoTipoMov())
    ConfereCalculoTipoMov()(TTMV, TitmTMV, novo ? nullptr : qTrbTmv, novo ? nullptr : qTrbItmTmv);
  // 29
  ConsisteItens();
  // 30
  if (n("EDICAOHISTORMOV") == 0)
    TmvValPoe(TitmTMV, "HISTORICODEFAULT", 0);
}

void TdmTipoMov::ConsisteItens()
{
  // t and n take the first row that has the column, while x goes straight to the extension row,
  // whatever the header or item may hold under the same name.
  auto t = [this](const char* c) { return TmvValTexto(TmvValLinha(this, c), c); };
  auto n = [&t](const char* c) { return t(c).toInt(); };
  auto x = [this](const char* c) { return TmvValTexto(TTMVEXT, c); };
  const TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Without parameters this is false, so the old budget rules apply.
  const bool orcamentoNovo = par && par->ControlarOrcamentoNovo();
  const QString cod = TmvValTexto(TTMV, "CODTMV");
  // 1
  if (cod.startsWith(u"3.1") && n("GERAMOVPED") == 1) {
    TmvValExige(n("AFETAESTOQUEAPOSFAT") == 1,
                QStringLiteral("O campo \"Afetar estoque após faturado/recebido\" deverá ser marcado."));
    TmvValExige(t("EDICAOQUANTIDADE") != u"E",
                QStringLiteral("O campo \"Não alterar quantidade ao faturar\" \r\rdeverá ser marcado."));
  }
  // 2
  TmvValExige(!t("QUALTIPOUNID").isEmpty(), QStringLiteral("O padrão da unidade deve ser informado."));
  // The unit code is required only when the unit is fixed, F, and CADASTRAUNID is 0; with another
  // value in either column it may stay empty.
  if (n("CADASTRAUNID") == 0 && t("QUALTIPOUNID") == u"F" && t("CODUNDPADRAOIT").isEmpty())
    TmvValRecusa(QStringLiteral("A unidade fixa deve ser informada."));
  // 3
  if (TmvValEm(t("EFEITOSALDOB2"), {"A", "D"}) && n("USARCUSTOMOVRELAC") != 1 && t("CODFRMVALORFINANC").isEmpty())
    TmvValRecusa(
        QStringLiteral("A fórmula do valor financeiro deve ser informada em movimentos que afetam saldo "
                       "financeiro."));
  // 4
  if (t("EDICAOPRECO") == u"M" && n("EDITAPRECOTOTIT") == 1 && n("ALTERAPRECOUNIT") == 0)
    TmvValRecusa(
        QStringLiteral("Edição do Preço Total não pode alterar preço unitário quando a Edição do Preço é "
                       "\"Mostra\"."));
  // 5
  if (TmvValEm(t("USARADIANTAMENTO"), {"A", "C"})) {
    TmvValExige(!t("CODTDOADIANTAMENTO").isEmpty(), QStringLiteral("O tipo de documento a ser gerado no controle de "
                                                                   "adiantamento deve ser informado."));
    // Both document types are read from the header, and an empty one is skipped before
    // TipoDocEDevolucaoMD is asked about it.
    for (const char* c : {"CODTDOLANDUP", "CODTDOLANNF"})
      if (!TmvValTexto(TTMV, c).isEmpty() && TipoDocEDevolucaoMD(TmvValTexto(TTMV, c)))
        TmvValRecusa(
            QStringLiteral("No controle de adiantamento apenas o lançamento ref. ao adiantamento poderá ser "
                           "do tipo \"adiantamento\""));
  }
  // 6: budget control, new
  if (orcamentoNovo && t("HABILITAORCAMENTO") == u"1") {
    if (n("NAOAGRUPARITENSPED") != 1 && n("GERAMOVPED") == 1)
      TmvValRecusa(
          QStringLiteral("Para utilizar o Controle orçamentário por item, o campo \"Não agrupar quantidades "
                         "de itens iguais\" deve ser ser marcado!"));
    if (TmvValInteiro(TitmTMV, "EDITACCUSTO") == 0 && TmvValInteiro(TTMVEXT, "USARATEIOORCAMENTO") == 0)
      TmvValRecusa(QStringLiteral("Para utilizar o controle orcamentario o centro de custo do item deve ser editado"));
    // USARATEIOORCAMENTO tells where the cost centre comes from. With 0 the item itself must edit
    // it, as tested just above; with 1 the movement's split must be mandatory, USARRATCCU at 2;
    // with 2 the item's split must be, USARRATCCUIT at 2.
    const int rateio = TmvValInteiro(TTMVEXT, "USARATEIOORCAMENTO");
    if (rateio == 1 && n("USARRATCCU") != 2)
      TmvValRecusa(
          QStringLiteral("Para utilizar o Rateio do Movimento no Controle Orcamentário,  o centro de custo "
                         "do rateio tem que ser parâmetrizado como Edita Obrigatoriamente."));
    if (rateio == 2 && n("USARRATCCUIT") != 2)
      TmvValRecusa(
          QStringLiteral("Para utilizar o Rateio do Item no Controle Orcamentário, o centro de custo no item "
                         "do rateio tem que ser parâmetrizado como Edita Obrigatoriamente."));
    if (n("AGRUPARITENSINCLUSAO") == 1)
      TmvValRecusa(
          QStringLiteral("Para utilizar o Controle orçamentário por item, o campo \"Agrupar Itens "
                         "repetidos\" não pode estar marcado"));
    // Gathers five settings into one answer, so a single message covers whichever is missing. Only
    // emptiness is tested: a limit of 0 counts as filled in.
    bool completos = true;
    for (const char* c : {"EFEITOSALDOORCA", "LIMESTOUROORCAMENTO"})
      completos = completos && !t(c).isEmpty();
    completos = completos && !TmvValTexto(TTMV, "DATAORCAMENTO").isEmpty() && !x("CODFRMVALORUNTORCAMENTO").isEmpty() &&
                !x("EDICAOTBORCAMENTOIT").isEmpty();
    TmvValExige(completos, QStringLiteral("Quando o tipo de movimento estiver parametrizado para controlar orçamento, "
                                          "todos os parâmetros do Orçamento devem ser preenchidos!"));
  }
  // 7: budget control, old
  const bool orcamentoAntigo = !orcamentoNovo && !TmvValEm(t("HABILITAORCAMENTO"), {"", "N"});
  // The two controls read HABILITAORCAMENTO differently: the new one asks for exactly 1, while the
  // old one takes anything but N or empty as switched on.
  if (orcamentoAntigo) {
    const QString base = TmvValTexto(TTMV, "TABBASEORCAMENTO");
    if (base == u"C") {
      // With M the cost centre has to come from the movement, by its own field or its split.
      // Otherwise the item's field or split will do too, so a type with EDITACCUSTO set in the
      // item alone is refused under M and passes without it.
      if (t("TIPOCONTROLEORCAMENTO") == u"M") {
        if (TmvValInteiro(TTMV, "EDITACCUSTO") == 0 && n("USARRATCCU") == 0)
          TmvValRecusa(
              QStringLiteral("Para utilizar o controle orçamentário o rateio por centro de custo ou o centro "
                             "de custo do movimento deve ser editado."));
      } else if (TmvValInteiro(TTMV, "EDITACCUSTO") == 0 && TmvValInteiro(TitmTMV, "EDITACCUSTO") == 0 &&
                 n("USARRATCCU") == 0 && n("USARRATCCUIT") == 0) {
        TmvValRecusa(
            QStringLiteral("Para utilizar o controle orçamentário o rateio por centro de custo ou o centro de "
                           "custo deve ser editado."));
      }
    } else if (base == u"V" && TmvValEm(t("EDICAOVEN1"), {"M", "N"})) {
      TmvValRecusa(QStringLiteral("Para utilizar o controle orçamentário o Funcº 1 deve ser editado."));
    }
  }
  // 8
  if (n("TIPOINTEGRACAOFABRIX") != 0 && t("EDICAONUMEROMOV") != u"M")
    TmvValRecusa(
        QStringLiteral("Para correta integração com QX Fabrix a numeração do movimento deve ser "
                       "parametrizada como \"Mostra\"."));
  // 9
  if (!orcamentoNovo && t("TIPOCONTROLEORCAMENTO") == u"M" && t("HABILITAORCAMENTO") != u"S")
    TmvValRecusa(QStringLiteral("Quando a tabela orçada for \"Movimento\" o tipo de orçamento deve ser financeiro!"));
  // 10
  const QString rateioItem =
      QStringLiteral("Para utilizar o rateio por %1 do item é necessário habilitar o rateio do movimento!");
  // A split by item depends on the movement's split of the same kind: USARRATCCUIT at 1 with
  // USARRATCCU at 0 is refused, while the movement's split alone is accepted.
  if (n("USARRATCCUIT") != 0 && n("USARRATCCU") == 0)
    TmvValRecusa(rateioItem.arg(QStringLiteral("Centro de Custo")));
  if (n("USARRATDEPIT") != 0 && n("USARRATDEP") == 0)
    TmvValRecusa(rateioItem.arg(QStringLiteral("Departamento")));
  // 11
  if (n("FATGERANMOVIMENTOS") == 1 && (n("USARRATCCU") != 0 || n("USARRATDEP") != 0))
    TmvValRecusa(QStringLiteral("Não é possível utilizar rateios num pedido que gera N notas ao faturar!"));
  // 12
  if (n("DEVOLUCAO") == 1 && !cod.startsWith(u'1') && !cod.startsWith(u'2'))
    TmvValRecusa(QStringLiteral("Apenas movimentos de compra (tipo 1) ou de venda (tipo 2) podem ser devolução!"));
  // 13
  if (!TmvValTexto(TTMV, "CODTRBRATEIOLAN").isEmpty() && !TmvValTexto(TitmTMV, "CODTRB1RATEIOLAN").isEmpty())
    TmvValRecusa(
        QStringLiteral("Não é pssível utilizar Imposto na 1ª parcela e Imposto na 1ª parcela(Subtrair) "
                       "simultaneamente!"));
  // 14
  if (n("ITEMREPETIDO") == 1 && n("SEPARACAO") == 1)
    TmvValRecusa(QStringLiteral("Não é possível a separacao de itens repetidos"));
  // 15
  if (n("USARCTRC") == 3 && TmvValInteiro(TTMV, "INFORMACIFFOB") == 0)
    TmvValRecusa(QStringLiteral("Informe o tipo de frete \"CIF/FOB\" para movimentos com CTRC."));
  // 16: silent corrections
  if (n("CONSISTELOTE") == 0 && TmvValInteiro(TTMVEXT, "CARREGALOTEMAISANTIGO") == 0)
    TmvValApagaTodas(qStatusLotePrdTmv, cod);
  // The rows are deleted in the cached dataset only; the table follows when Salva applies the
  // updates.
  if (n("USATRBIT") != 1)
    TmvValApagaTodas(qTrbItmTmv, cod);
  // A flag that depends on another one is switched off without a message, so the type can still be
  // saved.
  if (n("EMITECUPOMFISCAL") != 1)
    TmvValPoe(TTMVEXT, "GERALCTAGRUPADO", 0);
  if (n("EDITARFORMAPAGAMENTO") != 1)
    TmvValPoe(TTMVEXT, "GERARLCTCARTAO", 0);
  // 17
  const QString aprovacao =
      QStringLiteral("Não é possível utilizar os dois tipos de aprovação existentes no sistema simultaneamente!!!");
  if (TmvValInteiro(TTMVEXT, "CODGRUPOATENDIMENTO") != 0 && n("USARAPROVACAO") == 1)
    TmvValRecusa(aprovacao);
  // 18
  if (!x("MOTIVOREF").isEmpty() && n("EDICAONUMPEDIDO") == 0 && n("USARDEVOLUCAO") == 0)
    TmvValRecusa(
        QStringLiteral("Para utilizar o motivo de referência entre outros documentos (Pasta Escrituração "
                       "Fiscal) deve haver uma devolução ou um movimento relacionado."));
  if (TmvValInteiro(TTMVEXT, "USARCOPIA") == 1 && t("IDMOTIVOREF").isEmpty())
    TmvValRecusa(QStringLiteral("É obrigatório o preenchimento do Motivo de referência ao Utilizar Cópia."));
  // 19: optional item values
  if (n("EDITAPRECOTOTIT") == 1)
    for (const char* c : {"USAVALOROPFRM1", "USAVALOROPFRM2"})
      TmvValPoe(TTMVEXT, c, 0);
  // With an editable total price the two flags were set to 0 just above and the formula codes are
  // cleared here. This has to come before the loop below, which would otherwise refuse a flag left
  // on without its formula.
  if (n("EDITAPRECOTOTIT") == 1)
    for (const char* c : {"CODVALOROPFRM1", "CODVALOROPFRM2"})
      TmvValPoe(TTMVEXT, c, QVariant());
  // For i = 1 the names are USAVALOROPFRM1 and CODVALOROPFRM1. A flag that is on demands a
  // formula, and one that is off clears a formula left behind.
  for (int i = 1; i <= 2; ++i) {
    const QByteArray usa = QStringLiteral("USAVALOROPFRM%1").arg(i).toLatin1();
    const QByteArray frm = QStringLiteral("CODVALOROPFRM%1").arg(i).toLatin1();
    if (TmvValInteiro(TTMVEXT, usa.constData()) != 0 && x(frm.constData()).isEmpty())
      TmvValRecusa(QStringLiteral("Informe a fórmula do Valor opcional %1 do item.").arg(i));
    if (TmvValInteiro(TTMVEXT, usa.constData()) == 0)
      TmvValPoe(TTMVEXT, frm.constData(), QVariant());
  }
  // 20
  bool separacao = true;
  // Lot and grid separation are in conflict only when all four columns are filled; a pair with one
  // column empty does not trigger the refusal.
  for (const char* c : {"POSINICIALCODLOTE", "TAMCODLOTE", "POSINICIALCODGRADE", "TAMCODGRADE"})
    separacao = separacao && !t(c).isEmpty();
  if (separacao) {
    // The clearing must precede the throw, which leaves the method. As the grid pair is then
    // empty, another attempt gets past this rule with the lot pair kept.
    LimpaCodigoSeparacao();
    TmvValRecusa(QStringLiteral("Não é possível utilizar separação por Lote e Grade simultaneamente."));
  }
  // 21
  if (n("GERAESCRITURACAO") == 1 && x("CODTDO").isEmpty())
    TmvValRecusa(
        QStringLiteral("Tipo de documento de escrituração deve ser preenchido para gerar escrituração "
                       "fiscal."));
  // 22
  if (TmvValInteiro(TTMVEXT, "CODGRUPOATENDIMENTO") != 0 && n("USARAPROVACAO") == 1)
    TmvValRecusa(aprovacao);
  // 23
  if (cod.startsWith(u'4') || !TmvValEm(t("EFEITOSALDOA2"), {"A", "D"}))
    return;
  // From here on fields are set and nothing is refused, for types outside group 4 whose
  // EFEITOSALDOA2 is A or D. CONSISTELOTE becomes 1 for group 1 in any case, and for groups 2 and
  // 3 unless CARREGALOTEMAISANTIGO is 1.
  TDataSet* lote = TmvValLinha(this, "CONSISTELOTE");
  if (cod.startsWith(u'1'))
    TmvValPoe(lote, "CONSISTELOTE", 1);
  else if ((cod.startsWith(u'2') || cod.startsWith(u'3')) && TmvValInteiro(TTMVEXT, "CARREGALOTEMAISANTIGO") != 1)
    TmvValPoe(lote, "CONSISTELOTE", 1);
  // Only a 0 is replaced, so another value already chosen is kept. Without parameters nothing
  // changes.
  if (n("EDICAOITMMOVGRD") == 0 && par && par->UsaGradeNumerada() == 1)
    TmvValPoe(TmvValLinha(this, "EDICAOITMMOVGRD"), "EDICAOITMMOVGRD", 1);
  // Here the header is both read and written directly, and a value other than 0 stays as it is.
  if (TmvValInteiro(TTMV, "ACEITANUMSERIE") == 0)
    TmvValPoe(TTMV, "ACEITANUMSERIE", 1);
}
