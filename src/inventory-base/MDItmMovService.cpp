/*
 * Applies the settings of a movement type to the item dataset of a movement. The Define methods
 * turn settings into the Required, ReadOnly and Visible flags of the item fields, the Consiste
 * methods refuse an operation by throwing EExceptionMov, and the remaining ones fill or update
 * item and header values. Settings are read from FTmv through Tmv(), so a type must be set before
 * those methods run; general parameters come from a cache and must also exist. ModoOperacao
 * switches single checks and copies off, with a different set of modes in each method.
 */
#include "MDItmMovService.h"
#include "MDCacheAPI.h"
#include "MDDadosApp.h"
#include "MDFinanceiro.h"
#include "MDMovRegras.h"
#include "MDMovService.h"
#include "MDParametros.h"
#include "MDuMovUtil.h"
#include "QXSBDE.h"
#include "QXSCopyRecord.h"

namespace {

const TCacheParItemGerais& ItmMovParametros()
{
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  if (!p)
    throw EExceptionMov(QStringLiteral("Parâmetros gerais do módulo não encontrados."));
  return *p;
}

// Optional stock table N used in movement items (bit 2 of its setting).
bool ItmMovTabEstoqueItem(const TCacheParItemGerais& P, int N)
{
  const int usos[] = {P.UsaTabEstoque1(), P.UsaTabEstoque2(), P.UsaTabEstoque3(), P.UsaTabEstoque4(),
                      P.UsaTabEstoque5()};
  // N must lie between 1 and 5, since the index is not checked. Settings 2 and 3 pass the test,
  // while 1 and 4 do not.
  return (usos[N - 1] & 2) != 0;
}

// The column of a numbered family ("CODTB%dFAT", 2 gives "CODTB2FAT"); called per item, so
// the number is put in place without a general formatter.
QByteArray ItmMovColuna(const char* Formato, int N)
{
  QByteArray coluna(Formato);
  // Only the first "%d" is replaced, and a format without one comes back unchanged.
  if (const qsizetype i = coluna.indexOf("%d"); i >= 0)
    coluna.replace(i, 2, QByteArray::number(N));
  return coluna;
}

// A text made of blanks counts as filled, because nothing is trimmed.
bool ItmMovVazio(const TField* Campo) { return Campo->IsNull() || Campo->AsString().isEmpty(); }

// A date that is unset or the zero date.
bool ItmMovDataZero(const QVariant& Valor)
{
  if (Valor.isNull() || !Valor.isValid())
    return true;
  const QDateTime d = Valor.toDateTime();
  // Day zero of the Delphi date format is 1899-12-30, so a stored 0 arrives as that day. A value
  // that cannot be read as a date counts as unset too.
  return !d.isValid() || d.date() == QDate(1899, 12, 30);
}

// The setting holds an index into campos: "1" gives DATASAIDA and " 2 " gives DATAEXTRA1. Empty
// text, letters or "4" give an invalid QVariant, which ItmMovDataZero takes as unset.
QVariant ItmMovDataEscolhida(TDataSet* Header, const QString& Escolha)
{
  static const char* const campos[] = {"DATAEMISSAO", "DATASAIDA", "DATAEXTRA1", "DATAEXTRA2"};
  bool ok = false;
  const int n = Escolha.trimmed().toInt(&ok);
  if (!ok || n < 0 || n > 3)
    return QVariant();
  return Header->FieldByName(QLatin1String(campos[n]))->Value();
}

// The item put into edit state unless it is already being edited or inserted.
void ItmMovGaranteEdicao(TDataSet* Items)
{
  if (Items->State() != dsEdit && Items->State() != dsInsert)
    Items->Edit();
}

}  // namespace

TTMV* TItmMovService::Tmv() const
{
  if (!FTmv)
    throw EExceptionMov(QStringLiteral("Tipo de movimento não informado."));
  return FTmv;
}

void TItmMovService::DefineObrigatorios(TDataSet* /*Header*/, TDataSet* Items)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = ItmMovParametros();
  // runs at every item operation: the columns are literals, found again by their address
  const auto req = [Items](const char* Campo, bool Valor) {
    // CampoMov is asked only when the quick search finds nothing.
    TField* f = Items->FindFieldLatin1(Campo);
    (f ? f : CampoMov(Items, QLatin1String(Campo)))->Required = Valor;
  };
  for (const char* c : {"CODCOLIGADA", "IDMOV", "NSEQITMMOV", "NUMEROSEQUENCIAL", "IDPRD", "CODUND", "QUANTIDADE"})
    req(c, true);
  req("PRECOUNITARIO", t.Usado("EDICAOPRECO"));
  req("DATAENTREGA", t.Inteiro("EDITADTENTREGAIT") == 1);
  // Each row holds the item column, its edit setting and its obligation setting. The names are
  // written out in full because one built by ItmMovColuna would be a temporary without a lasting
  // address, which the search by address relies on.
  static const char* const fat[][3] = {{"CODTB1FAT", "EDICAOTB1FATIT", "OBRIGATB1FATIT"},
                                       {"CODTB2FAT", "EDICAOTB2FATIT", "OBRIGATB2FATIT"},
                                       {"CODTB3FAT", "EDICAOTB3FATIT", "OBRIGATB3FATIT"},
                                       {"CODTB4FAT", "EDICAOTB4FATIT", "OBRIGATB4FATIT"},
                                       {"CODTB5FAT", "EDICAOTB5FATIT", "OBRIGATB5FATIT"}};
  static const char* const pcn[][3] = {{"CODTB1PCN", "EDICAOTB1PCNIT", "OBRIGATB1PCNIT"},
                                       {"CODTB2PCN", "EDICAOTB2PCNIT", "OBRIGATB2PCNIT"},
                                       {"CODTB3PCN", "EDICAOTB3PCNIT", "OBRIGATB3PCNIT"},
                                       {"CODTB4PCN", "EDICAOTB4PCNIT", "OBRIGATB4PCNIT"},
                                       {"CODTB5PCN", "EDICAOTB5PCNIT", "OBRIGATB5PCNIT"}};
  // A table column is required only when its table is in use and its edit setting is on, the same
  // two conditions that make it visible in DefineVisiveis. Dropping one of them could demand a
  // value in a hidden field.
  for (int n = 1; n <= 5; ++n)
    req(fat[n - 1][0], t.Ligado(fat[n - 1][1]) && t.Ligado(fat[n - 1][2]) && ItmMovTabEstoqueItem(p, n));
  for (int n = 1; n <= 5; ++n)
    req(pcn[n - 1][0],
        t.Ligado(pcn[n - 1][1]) && t.Ligado(pcn[n - 1][2]) && ParametrosFinanceiros().UsaTabelaOpcional(n));
  const bool projetos = p.IntegradoQxTerro() || p.IntegradoQxTabro();
  const int projeto = t.Inteiro("VERPRJTRF");
  // Values 1 and 3 of VERPRJTRF demand project and task. Only 1 also has PreencheDefaults copy the
  // header's project; with 3 it does not supply one.
  req("IDPRJ", (projeto == 1 || projeto == 3) && projetos);
  req("IDTRF", (projeto == 1 || projeto == 3) && projetos);
  req("CODCCUSTO", t.Inteiro("OBRIGACCUSTOITMMOV") == 1);
  // The obligation counts only with EDICAODEPARTAMENTOIT at 1, the value that also shows the
  // field.
  req("CODDEPARTAMENTO", t.Inteiro("OBRIGADEPTOITMMOV") == 1 && t.Inteiro("EDICAODEPARTAMENTOIT") == 1);
}

void TItmMovService::DefineSomenteLeitura(TDataSet* /*Header*/, TDataSet* Items)
{
  const TRegraTMV t(Tmv());
  const auto ro = [Items](const char* Campo, bool Valor) { CampoMov(Items, QLatin1String(Campo))->ReadOnly = Valor; };
  // EDITADTENTREGAIT is read by several methods: 0 hides the delivery date, 1 makes it required
  // and checked against the issue date, 2 and 3 lock it, and 3 also fills it with the base date.
  const int entrega = t.Inteiro("EDITADTENTREGAIT");
  ro("DATAENTREGA", entrega == 2 || entrega == 3);

  // A pair is decided only while its switch is on and for the kinds "A", "P" and "V".
  const auto par = [&](const char* Switch, const char* Tipo, const char* Percentual, const char* Valor) {
    // Returning here leaves both ReadOnly flags as they were, as does an unlisted kind; nothing
    // resets them to editable.
    if (t.Inteiro(Switch) == 0)
      return;
    const QString tipo = t.Texto(Tipo);
    if (tipo == QLatin1String("A")) {
      ro(Percentual, false);
      ro(Valor, false);
    } else if (tipo == QLatin1String("P")) {
      // Just one side of the pair stays open: "P" leaves the percentage editable and locks the
      // value, and "V" does the reverse.
      ro(Percentual, false);
      ro(Valor, true);
    } else if (tipo == QLatin1String("V")) {
      ro(Percentual, true);
      ro(Valor, false);
    }
  };
  par("USADESCIT", "TIPODESCIT", "PERCENTUALDESC", "VALORDESC");
  par("USADESPIT", "TIPODESPIT", "PERCENTUALDESP", "VALORDESP");

  const int unidade = t.Inteiro("CADASTRAUNID");
  // The unit can be edited only with CADASTRAUNID at 1 or 2; any other number, 0 included, locks
  // it.
  ro("CODUND", unidade != 1 && unidade != 2);
  ro("PRECOUNITARIO", t.Igual("EDICAOPRECO", "M"));
  // The arrays returned by ItmMovColuna live until the end of the whole call, so their constData()
  // may be passed on like this but must not be stored.
  for (int n = 1; n <= 5; ++n)
    ro(ItmMovColuna("CODTB%dFAT", n).constData(), t.Inteiro(ItmMovColuna("EDICAOTB%dFATIT", n).constData()) == 2);
  for (int n = 1; n <= 5; ++n)
    ro(ItmMovColuna("CODTB%dPCN", n).constData(), t.Inteiro(ItmMovColuna("EDICAOTB%dPCNIT", n).constData()) == 2);
  ro("CODCCUSTO", t.Inteiro("EDITACCUSTOIT") == 2);
  ro("CODRPR", t.Igual("EDICAOREPRIT", "M"));
  ro("COMISSAOREPRES", t.Igual("EDICAOCOMISREPRIT", "M"));
  ro("CODTBORCAMENTO", t.Igual("EDICAOTBORCAMENTOIT", "M"));
}

void TItmMovService::DefineVisiveis(TDataSet* Header, TDataSet* Items)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = ItmMovParametros();
  const auto vis = [Items](const char* Campo, bool Valor) { CampoMov(Items, QLatin1String(Campo))->Visible = Valor; };

  vis("PRECOUNITARIO", t.Usado("EDICAOPRECO"));
  vis("VALORTOTALITEM", t.Inteiro("EDITAPRECOTOTIT") == 1);
  vis("QUANTIDADEORIGINAL", t.Ligado("USAQTDEORIGINAL"));
  // Either setting is enough to show the column.
  vis("QTDUNDPEDIDO", t.Ligado("QTDRECEBIDAUNDPEDIDO") || t.Ligado("USARQTDEPRODUCAOCT"));
  vis("DATAENTREGA", t.Inteiro("EDITADTENTREGAIT") != 0);
  vis("PERCENTUALDESC", t.Inteiro("USADESCIT") != 0);
  vis("VALORDESC", t.Inteiro("USADESCIT") != 0);
  vis("PERCENTUALDESP", t.Inteiro("USADESPIT") != 0);
  vis("VALORDESP", t.Inteiro("USADESPIT") != 0);
  for (int n = 1; n <= 5; ++n)
    vis(ItmMovColuna("CODTB%dFAT", n).constData(),
        ItmMovTabEstoqueItem(p, n) && t.Ligado(ItmMovColuna("EDICAOTB%dFATIT", n).constData()));
  for (int n = 1; n <= 5; ++n) {
    const QString campo = QStringLiteral("CODTB%1PCN").arg(n);
    vis(campo.toLatin1().constData(),
        ParametrosFinanceiros().UsaTabelaOpcional(n) && t.Ligado(ItmMovColuna("EDICAOTB%dPCNIT", n).constData()));
    // The label is set for hidden columns too. With the default parameters column 1 becomes
    // "Portador" and columns 2 to 5 receive an empty label.
    CampoMov(Items, campo)->DisplayLabel = ParametrosFinanceiros().NomeTabelaOpcional(n);
  }
  vis("CODCCUSTO", t.Ligado("EDITACCUSTOIT"));
  vis("CODDEPARTAMENTO", t.Inteiro("EDICAODEPARTAMENTOIT") == 1);

  // contract fields
  for (const char* c : {"DATAINIFAT", "DATAFIMFAT", "IDCNT", "IDCNTDESTINO", "NSEQITMCNT"})
    vis(c, false);
  if (p.ContratosAtivo()) {
    const int contrato = t.Inteiro("EDITACNT");
    TField* lote = CampoMov(Header, QStringLiteral("GERADOPORLOTE"));
    // NULL means not generated by lot.
    const bool porLote = !lote->IsNull() && lote->AsInteger() != 0;
    // Value 5 shows contract and contract item even for a movement generated by lot. Values 1, 3
    // and 4 show the contract only outside a lot, with 3 adding the destination contract. Value 2
    // shows just the two billing dates.
    if (contrato == 5) {
      vis("IDCNT", true);
      vis("NSEQITMCNT", true);
    } else if ((contrato == 1 || contrato == 3 || contrato == 4) && !porLote) {
      vis("IDCNT", true);
      vis("IDCNTDESTINO", contrato == 3);
    } else if (contrato == 2) {
      vis("DATAINIFAT", true);
      vis("DATAFIMFAT", true);
    }
  }

  const bool projetos = p.IntegradoQxTerro() || p.IntegradoQxTabro();
  vis("IDTRF", t.Inteiro("VERPRJTRF") != 0 && projetos);
  vis("IDNAT", t.Usado("EDICAONATUREZA") && t.Inteiro("EDITANATIT") == 2);
  vis("CODRPR", t.Usado("EDICAOREPRIT"));
  // Reads back the Visible flag set for CODRPR on the line before, so the two must stay in this
  // order: no commission column without its representative.
  vis("COMISSAOREPRES", CampoMov(Items, QStringLiteral("CODRPR"))->Visible && t.Usado("EDICAOCOMISREPRIT"));
  vis("CAMPOLIVRE", t.Inteiro("USACAMPOLIVREIT") != 0);
  vis("CODCPG", false);
  vis("CODMEN", t.Inteiro("USAMENSAGEMIT") != 0);
  vis("PRATELEIRA", t.Inteiro("USAPRATELEIRAIT") != 0);
  vis("VALORESCRITURACAO", t.Inteiro("EMITECUPOMFISCAL") == 1);
  for (int n = 1; n <= 2; ++n) {
    const QString campo = QStringLiteral("VALOROPFRM%1").arg(n);
    vis(campo.toLatin1().constData(), t.Inteiro(ItmMovColuna("USAVALOROPFRM%d", n).constData()) != 0);
    const QString nome = t.Texto(ItmMovColuna("NOMEVALOROPFRM%d", n).constData());
    // An empty name in the type keeps the label the field already has.
    if (!nome.isEmpty())
      CampoMov(Items, campo)->DisplayLabel = nome;
  }
  vis("VALORFRETECTRC", t.Inteiro("USARCTRC") == 3);
  vis("CODVEN1", t.Inteiro("USACOMISSAOPRD") == 1);
  vis("PERCENTCOMISSAO", t.Inteiro("USACOMISSAOPRD") == 1);
  // Without the new budget control the three budget fields are not touched and keep their current
  // visibility.
  if (p.ControlarOrcamentoNovo()) {
    const bool orcamento = t.Igual("HABILITAORCAMENTO", "1");
    for (const char* c : {"CODTBORCAMENTO", "DATAORCAMENTO", "VALORUNTORCAMENTO"})
      vis(c, orcamento);
  }
}

// The checks run in a fixed order and the first to fail throws, so the user sees one message at a
// time. No dataset is changed here.
void TItmMovService::ConsisteInclusaoItem(TDataSet* Header, TDataSet* Items, TDataSet* GridItems, int ModoOperacao)
{
  ConsisteMotivoCopia(ModoOperacao);
  ConsisteNumeroMaximoItens(Items, GridItems, ModoOperacao);
  ConsisteClienteContrato(Header);
  ConsisteClienteNatureza(Header, ModoOperacao);
}

void TItmMovService::ConsisteMotivoCopia(int ModoOperacao)
{
  const TRegraTMV t(Tmv());
  if (t.Inteiro("USARCOPIA") != 1 || ModoOperacao == 7 || ModoOperacao == 9)
    return;
  const int motivo = t.Inteiro("IDMOTIVOREF");
  // PermiteIncItemMotivo is asked only if ConsisteQtdeItensMotivo returned true for the reason; an
  // answer of 0 refuses the item.
  if (ConsisteQtdeItensMotivo(motivo) && PermiteIncItemMotivo(motivo) == 0)
    throw EExceptionMov(
        QStringLiteral("O motivo da cópia por referência não permite inclusão de itens neste movimento!"));
}

void TItmMovService::ConsisteNumeroMaximoItens(TDataSet* Items, TDataSet* GridItems, int ModoOperacao)
{
  if (ModoOperacao == 3 || ModoOperacao == 4)
    return;
  const TTMV* tmv = Tmv();
  const TTMVItem* maximo = tmv->Campo(QStringLiteral("NUMEROMAXIMOIT"));
  // an unset maximum (NULL or 0) sets no limit
  const int limite = maximo->Nulo() ? 0 : maximo->GetAsInteger();
  // A negative maximum also means no limit.
  if (limite <= 0)
    return;
  const bool grade = tmv->EditaItemGrade();
  int itens = Items->RecordCount();
  // Grid items count only if the type edits them and their dataset is given and open; a null or
  // closed dataset adds nothing.
  if (grade && GridItems && GridItems->Active())
    itens += GridItems->RecordCount();
  // The count does not yet include the item about to be added, so reaching the limit is enough to
  // refuse. With a maximum of 3, two items and one grid item give 3 <= 3 and a fourth is rejected,
  // while a count of 2 passes.
  if (limite <= itens)
    throw EExceptionMov(QStringLiteral("Este tipo de movimento pode possuir no máximo %1 itens").arg(limite) +
                        (grade ? QStringLiteral(" incluindo os itens de grade.") : QStringLiteral(".")));
}

void TItmMovService::ConsisteClienteContrato(TDataSet* Header)
{
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = ItmMovParametros();
  if (!p.ContratosAtivo())
    return;
  TField* lote = CampoMov(Header, QStringLiteral("GERADOPORLOTE"));
  const bool porLote = !lote->IsNull() && lote->AsInteger() != 0;
  // Only contract setting 2 needs the client beforehand, and movements generated by lot are
  // exempt.
  if (!porLote && t.Inteiro("EDITACNT") == 2 && ItmMovVazio(CampoMov(Header, QStringLiteral("CODCFO"))))
    throw EExceptionMov(
        QStringLiteral("O cliente deve ser preenchido antes de inserir itens para permitir o "
                       "relacionamento do item de movimento com item de contrato."));
}

void TItmMovService::ConsisteClienteNatureza(TDataSet* Header, int ModoOperacao)
{
  if (ModoOperacao == 1 || ModoOperacao == 3 || ModoOperacao == 5 || ModoOperacao == 7)
    return;
  const TRegraTMV t(Tmv());
  const TCacheParItemGerais& p = ItmMovParametros();
  if (!p.IntegradoQxTabro() || !t.Usado("EDICAONATUREZA") || t.Inteiro("EDITANATIT") != 2)
    return;
  // The nature is mandatory, but either the client or the destination branch will do. With IDNAT
  // and CODFILIALDESTINO filled and CODCFO empty the check passes; with IDNAT empty it fails
  // whatever the others hold.
  if (ItmMovVazio(CampoMov(Header, QStringLiteral("IDNAT"))) ||
      (ItmMovVazio(CampoMov(Header, QStringLiteral("CODCFO"))) &&
       ItmMovVazio(CampoMov(Header, QStringLiteral("CODFILIALDESTINO")))))
    throw EExceptionMov(QStringLiteral("O cliente e a natureza devem ser preenchidos."));
}

// Fills a new item from the type's defaults and the header. Each block sets its own priority
// between the two, so the order of the steps decides which value remains.
void TItmMovService::PreencheDefaults(TDataSet* Header, TDataSet* Items)
{
  const TTMV* tmv = Tmv();
  const TRegraTMV t(tmv);
  const TCacheParItemGerais& p = ItmMovParametros();
  // Must stay in scope for the whole method, because the steps below write columns that
  // DefineSomenteLeitura may have locked, such as DATAENTREGA with setting 3.
  const TSemSomenteLeitura livre(Items);
  const auto item = [Items](const char* Nome) { return CampoMov(Items, QLatin1String(Nome)); };
  const auto cab = [Header](const char* Nome) { return CampoMov(Header, QLatin1String(Nome)); };
  const auto poe = [&item](const char* Nome, const QVariant& Valor) { SetFieldValueVariant(item(Nome), Valor); };
  const auto doTipo = [&](const char* Nome, const char* Coluna) {
    const TTMVItem* i = tmv->Campo(QLatin1String(Coluna));
    // A NULL default is written as an empty value, so this clears the field instead of skipping
    // it. Callers that want to keep the present value test Preenchido first.
    poe(Nome, i->Nulo() ? QVariant() : i->GetAsVariant());
  };

  poe("CODCOLIGADA", MdDadosApp()->GetCodColigada());
  poe("IDMOV", cab("IDMOV")->Value());
  // The handler runs after company and movement id are set and can rely on them. Later steps may
  // overwrite what it writes, though a cost centre it fills is kept, since that step requires an
  // empty field.
  if (OnNovoItem)
    OnNovoItem(Items);
  const int projeto = t.Inteiro("VERPRJTRF");
  if ((projeto == 1 || projeto == 2) && (p.IntegradoQxTerro() || p.IntegradoQxTabro()))
    poe("IDPRJ", cab("IDPRJ")->Value());
  poe("IMPRIMEMOV", 1);

  const int entrega = t.Inteiro("EDITADTENTREGAIT");
  // An empty header date is not copied, so a value set by the handler survives.
  if (t.Usado("EDICAOENTREGA") && entrega != 2 && !cab("DATAENTREGA")->IsNull())
    poe("DATAENTREGA", cab("DATAENTREGA")->Value());
  TField* dataEntrega = item("DATAENTREGA");
  // Looks at the item after the header copy, so a zero date taken from the header is caught as
  // well and becomes the base date at midnight. With setting 3 the base date replaces whatever the
  // copy brought.
  const bool zero = !dataEntrega->IsNull() && dataEntrega->AsDateTime().date() == QDate(1899, 12, 30);
  if (zero || entrega == 3)
    poe("DATAENTREGA", QDateTime(MdDadosApp()->GetDataBase(), QTime(0, 0)));

  if (t.Igual("QUALCODIGOIT", "4"))
    poe("TIPOCODIGOPRD", 1);

  if (t.Usado("EDICAOREPRIT")) {
    // The type's own representative wins; the header's is used only if the type has none.
    if (t.Preenchido("CODRPRIT"))
      doTipo("CODRPR", "CODRPRIT");
    else if (!ItmMovVazio(cab("CODRPR")))
      poe("CODRPR", cab("CODRPR")->Value());
    if (t.Usado("EDICAOCOMISREPRIT")) {
      if (t.Preenchido("PERCCOMISREPRIT"))
        doTipo("COMISSAOREPRES", "PERCCOMISREPRIT");
      // The header's commission fills the field only if it is still NULL at this point, so a type
      // default or a handler value stays.
      if (item("COMISSAOREPRES")->IsNull())
        poe("COMISSAOREPRES", cab("COMISSAOREPRES")->Value());
    }
  }

  if (t.Inteiro("EDICAODEPARTAMENTOIT") == 1) {
    // Copying from the header comes first. The type's default department is used only with
    // EDICAOFILIAL equal to "M"; otherwise the field is left alone.
    if (t.Inteiro("COPIARDEPTOMOVPARITEM") == 1)
      poe("CODDEPARTAMENTO", cab("CODDEPARTAMENTO")->Value());
    else if (t.Igual("EDICAOFILIAL", "M"))
      doTipo("CODDEPARTAMENTO", "CODDEPTODEFAULTITEM");
  }
  // The type's message goes to the item only while the header has no message of its own.
  if (t.Inteiro("USAMENSAGEMIT") != 0 && ItmMovVazio(cab("CODMEN")))
    doTipo("CODMEN", "CODMENIT");
  if (t.Ligado("EDITACCUSTOIT") && ItmMovVazio(item("CODCCUSTO"))) {
    if (t.Inteiro("COPIARCCUSTOMOVPARAITEM") == 1)
      poe("CODCCUSTO", cab("CODCCUSTO")->Value());
    else
      doTipo("CODCCUSTO", "CodCCustoIt");
  }

  for (int n = 1; n <= 5; ++n) {
    const QByteArray campo = ItmMovColuna("CODTB%dFAT", n);
    // The type's default goes first and may leave the column empty; the header then fills only an
    // empty column. For n = 2, a NULL CODTB2FATIT clears CODTB2FAT, and with COPIARTABOPPARAITEM
    // on the header's CODTB2FAT takes its place. Swapping the two steps would let that NULL wipe
    // out the copy.
    if (t.Ligado(ItmMovColuna("EDICAOTB%dFATIT", n).constData()))
      doTipo(campo.constData(), ItmMovColuna("CODTB%dFATIT", n).constData());
    if (t.Ligado("COPIARTABOPPARAITEM") && ItmMovVazio(item(campo.constData())))
      poe(campo.constData(), cab(campo.constData())->Value());
  }
  for (int n = 1; n <= 5; ++n) {
    if (!ParametrosFinanceiros().UsaTabelaOpcional(n) || !t.Ligado(ItmMovColuna("EDICAOTB%dPCNIT", n).constData()))
      continue;
    const QByteArray campo = ItmMovColuna("CODTB%dPCN", n);
    const QByteArray padrao = ItmMovColuna("CODTB%dPCNIT", n);
    // Unlike the loop above, an unset default does not clear the column. The header's value is
    // used only if the table is also edited in the header, copying is on and the header has a
    // value.
    if (t.Preenchido(padrao.constData()))
      doTipo(campo.constData(), padrao.constData());
    else if (t.Ligado(ItmMovColuna("EDICAOTB%dPCNMOV", n).constData()) && t.Ligado("COPIARTABOPPARAITEM") &&
             !ItmMovVazio(cab(campo.constData())))
      poe(campo.constData(), cab(campo.constData())->Value());
  }
}

void TItmMovService::ConsisteDataEntrega(TDataSet* Header, TDataSet* Items, int ModoOperacao)
{
  if (ModoOperacao == 1 || ModoOperacao == 3 || ModoOperacao == 5 || ModoOperacao == 7)
    return;
  const TRegraTMV t(Tmv());
  // Only a newly inserted item is checked, and only with the setting that lets the date be edited;
  // changing an existing item does not bring the check back.
  if (t.Inteiro("EDITADTENTREGAIT") != 1 || Items->State() != dsInsert)
    return;
  TField* emissao = CampoMov(Header, QStringLiteral("DATAEMISSAO"));
  TField* entrega = CampoMov(Items, QStringLiteral("DATAENTREGA"));
  // an empty delivery date is left to the required check
  if (emissao->IsNull() || entrega->IsNull())
    return;
  // Equal values pass. The message takes the header field's display name, so it follows the label
  // in use.
  if (emissao->AsDateTime() > entrega->AsDateTime())
    throw EExceptionMov(QStringLiteral("Data de Entrega não pode ser menor que a %1 .").arg(emissao->DisplayName()));
}

// Brings the derived columns in line with the item's current quantity and total. Each call
// overwrites the quantity to receive and the net value, so adjustments made to them earlier are
// lost.
void TItmMovService::AtualizaQuantidades(TDataSet* Header, TDataSet* Items, int ModoOperacao)
{
  const TSemSomenteLeitura livre(Items);
  TField* quantidade = CampoMov(Items, QStringLiteral("QUANTIDADE"));
  SetFieldValueVariant(CampoMov(Items, QStringLiteral("QUANTIDADEARECEBER")), quantidade->Value());
  SetFieldValueVariant(CampoMov(Items, QStringLiteral("VALORLIQUIDO")),
                       CampoMov(Items, QStringLiteral("VALORTOTALITEM"))->Value());
  // The original quantity follows the current one only while the header itself is being inserted.
  // Later edits of the movement leave it alone, so it keeps the quantity first recorded; modes 3
  // and 4 keep it in any case.
  if (Header->State() == dsInsert && ModoOperacao != 3 && ModoOperacao != 4) {
    TField* original = CampoMov(Items, QStringLiteral("QUANTIDADEORIGINAL"));
    // The NULL states are compared before the numbers, so an original of NULL and a quantity of 0
    // count as different and 0 is written. Equal values cause no write.
    if (original->IsNull() != quantidade->IsNull() ||
        (!quantidade->IsNull() && original->AsFloat() != quantidade->AsFloat()))
      SetFieldValueVariant(original, quantidade->Value());
  }
  AtualizaDatasItem(Header, Items, ModoOperacao);
}

void TItmMovService::AtualizaDatasItem(TDataSet* Header, TDataSet* Items, int ModoOperacao)
{
  const TRegraTMV t(Tmv());
  const TSemSomenteLeitura livre(Items);
  TField* emissaoCab = CampoMov(Header, QStringLiteral("DATAEMISSAO"));
  TField* emissaoItem = CampoMov(Items, QStringLiteral("DATAEMISSAO"));
  // FLAGDATAMOV chooses which header date must be filled; the value copied is the header's issue
  // date. An item linked to a contract keeps its own issue date unless it is NULL.
  if (!ItmMovDataZero(ItmMovDataEscolhida(Header, t.Texto("FLAGDATAMOV"))) &&
      (ItmMovVazio(CampoMov(Items, QStringLiteral("IDCNT"))) || emissaoItem->IsNull()) &&
      emissaoItem->Value() != emissaoCab->Value()) {
    // Called only once a difference is known, so an unchanged item is not put into edit state.
    ItmMovGaranteEdicao(Items);
    SetFieldValueVariant(emissaoItem, emissaoCab->Value());
  }

  const TCacheParItemGerais& p = ItmMovParametros();
  // The budget date is set only during insertion of the movement or of the item, so editing stored
  // data does not move it.
  if (!p.ControlarOrcamentoNovo() || !t.Igual("HABILITAORCAMENTO", "1") ||
      (Header->State() != dsInsert && Items->State() != dsInsert))
    return;
  if (ModoOperacao == 3 || ModoOperacao == 5 || ModoOperacao == 6)
    return;
  TField* orcamento = CampoMov(Items, QStringLiteral("DATAORCAMENTO"));
  // Mode 4 keeps a budget date that is already filled and completes only a missing or zero one.
  if (ModoOperacao == 4 && !ItmMovDataZero(orcamento->Value()))
    return;
  ItmMovGaranteEdicao(Items);
  // The type's DATAORCAMENTO is an index from 0 to 3 into the header dates, not a date; an index
  // outside that range writes an empty value.
  SetFieldValueVariant(orcamento, ItmMovDataEscolhida(Header, t.Texto("DATAORCAMENTO")));
}

void TItmMovService::CopiaDescontoProduto(TDataSet* Items)
{
  const TTMV* tmv = Tmv();
  if (TRegraTMV(tmv).Inteiro("COPIAPERCENTDESCPRD") != 1)
    return;
  // The first character of the type's key picks the column: a key such as "1.2" reads the purchase
  // discount and "2.1" the sale discount. A column name cannot be bound as a parameter, so it is
  // joined into the text, from these two literals only.
  const QString coluna =
      tmv->Chave().startsWith(u'1') ? QStringLiteral("DESCONTOCOMPRA") : QStringLiteral("DESCONTOVENDA");
  TField* produto = CampoMov(Items, QStringLiteral("IDPRD"));
  const QVariant v =
      ExecSQLValor(QStringLiteral("SELECT ") + coluna +
                       QStringLiteral(" FROM TPRD (NOLOCK) WHERE CODCOLIGADA=:CODCOLIGADA AND IDPRD=:IDPRD"),
                   {MdDadosApp()->GetCodColigada(), produto->IsNull() ? 0 : produto->AsInteger()}, 0);
  // Overwrites the item's percentage even when the product has no discount: a missing product or a
  // NULL column ends as 0.
  SetFieldValueVariant(CampoMov(Items, QStringLiteral("PERCENTUALDESC")), v.isNull() ? QVariant(0) : v);
}

namespace {

TCacheProdutoItem* ItmMovProduto(TDataSet* Items)
{
  TField* f = CampoMov(Items, QStringLiteral("IDPRD"));
  // An item without a product looks up id 0.
  return GetProdutoCache(f->IsNull() ? 0 : f->AsInteger());
}

}  // namespace

// Takes the values from the item's product but writes them to the header. The header has one set
// of these fields, so a call for another item replaces the earlier result. The client's company
// and code go into the lookup, so the client should be filled in before this runs.
void TItmMovService::PreencheIrrf(TDataSet* Header, TDataSet* Items)
{
  TCacheProdutoItem* prd = ItmMovProduto(Items);
  TField* colCfo = CampoMov(Header, QStringLiteral("CODCOLCFO"));
  const int codColCfo = colCfo->IsNull() ? 0 : colCfo->AsInteger();
  const QString codCfo = CampoMov(Header, QStringLiteral("CODCFO"))->AsString();
  SetFieldValueVariant(CampoMov(Header, QStringLiteral("CODIGOIRRF")), prd->GetCodigoIrrf(codColCfo, codCfo));
  SetFieldValueVariant(CampoMov(Header, QStringLiteral("DEDUCAOIRRF")),
                       QVariant::fromValue(prd->GetDeducaoIrrf(codColCfo, codCfo)));
}

void TItmMovService::PreenchePercentualInss(TDataSet* Header, TDataSet* Items)
{
  SetFieldValueVariant(CampoMov(Header, QStringLiteral("PERCENTBASEINSS")),
                       QVariant::fromValue(ItmMovProduto(Items)->PercentBaseInss));
}

void TItmMovService::PreenchePercentualInssEmpregado(TDataSet* Header, TDataSet* Items)
{
  SetFieldValueVariant(CampoMov(Header, QStringLiteral("PERCBASEINSSEMPREGADO")),
                       QVariant::fromValue(ItmMovProduto(Items)->PercBaseInssEmpregado));
}

// Keeps the number returned by the renumbering as the next item counter; renumbering without
// storing it would leave FProximoItem on the old sequence.
void TItmMovService::RenumeraItens(TDataSet* Items) { FProximoItem = RenumeraSequencial(Items); }
