/*
 * Sets up the inherited change dialog for customers and suppliers: which fields of FCFO and
 * FCFODEF can be altered, which list each lookup field offers and what is checked first. The
 * fields are registered at the first show, from the CliFor and CfoDef datasets and the parameters.
 * ConfiguraCombo then prepares the list for a chosen field, and btnAlterarClick and
 * PodeAlterarRegistro screen the change before passing it to the base class. The datasets belong
 * to others, so the dialog notes the filters and open state it changes and its destructor puts
 * them back.
 */
#include "PEdAlterCfo.h"
#include "PEmCfoExt.h"
#include "PEmLookup.h"
#include "PEuParam.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSCodeEdit.h"
#include "QXSDataLkp.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QLineEdit>

namespace {

struct TListaLookup {
  const char* Campo;
  const char* Chave;
  QStringList Colunas;
};

}  // namespace

TfdAlterCfo::TfdAlterCfo(QWidget* Owner, TdmCFOExt* Modulo) : TfdAlterGlobal(Owner), FModulo(Modulo)
{
  SetName(QStringLiteral("fdAlterCfo"));
  dsCliFor = new TDataSource(this);
  dsCfoDef = new TDataSource(this);
  dsCliFor->SetDataSet(Modulo->CliFor);
  dsCfoDef->SetDataSet(Modulo->CfoDef);
  HelpContext = 5031;
}

TfdAlterCfo::~TfdAlterCfo()
{
  // Filtering is switched off while the old text goes back, and only then is the earlier on or off
  // state restored.
  for (const TFiltroLookup& f : FFiltros)
    RunGuarded([&f] {
      f.D->SetFiltered(false);
      f.D->SetFilter(f.Filtro);
      f.D->SetFiltered(f.Filtrado);
    });
  // Closes CfoDef only if this dialog opened it; a dataset that was open beforehand stays open.
  if (FAbriuCfoDef && FModulo->CfoDef->Active())
    RunGuarded([this] { FModulo->CfoDef->Close(); });
}

void TfdAlterCfo::FormCreate()
{
  TfdAlterGlobal::FormCreate();
  SetFormID(QStringLiteral("300333"));
  // The key fields of a CliFor record, matching the parameter names in the conditions built by
  // RegistraCampos.
  ChavesCfo = {QStringLiteral("CODCOLIGADA"), QStringLiteral("CODCFO")};
  // only active cost centres and departments while the dialog exists (where the table
  // keeps the flag)
  if (dmQXSDataLkp) {
    const std::pair<TDataSet*, const char*> listas[] = {{dmQXSDataLkp->LookGCCusto, "GCCUSTO"},
                                                        {dmQXSDataLkp->LookGDepto, "GDEPTO"}};
    for (const auto& [d, tabela] : listas) {
      bool temAtivo = false;
      try {
        // WHERE 1=0 fetches no rows; the statement serves only to find out whether the ATIVO
        // column exists, and an exception is taken as a no.
        ExistsSQL(QStringLiteral("SELECT ATIVO FROM %1 WHERE 1=0").arg(QLatin1String(tabela)), {});
        temAtivo = true;
      } catch (const Exception&) {
      }
      if (!temAtivo)
        continue;
      // Saved before being overwritten, because the new filter replaces the old one rather than
      // adding to it.
      FFiltros << TFiltroLookup{d, d->Filter(), d->Filtered()};
      d->SetFilter(QStringLiteral("ATIVO='T'"));
      d->SetFiltered(true);
    }
  }
}

void TfdAlterCfo::FormShow()
{
  // Registers once, so showing the dialog again does not list the fields twice.
  if (!FCamposRegistrados) {
    FCamposRegistrados = true;
    RegistraCampos();
  }
  TfdAlterGlobal::FormShow();
}

QString TfdAlterCfo::RotuloDe(const char* Campo) const
{
  return FModulo->CliFor->FieldByName(QString::fromLatin1(Campo))->DisplayName();
}

// Builds the list of changeable fields in the order of the calls below. Optional fields appear
// only if the parameters enable them, under the company's name for them when there is one.
void TfdAlterCfo::RegistraCampos()
{
  TDataSet* cfo = FModulo->CliFor;
  TDataSet* def = FModulo->CfoDef;
  // Opened only when CliFor has a current record to take defaults for; the flag hands the closing
  // to the destructor.
  if (!def->Active() && cfo->Active() && !cfo->IsEmpty()) {
    def->Open();
    FAbriuCfoDef = true;
  }
  const QString coligada = QString::number(CurrentCodColigada());
  const QString chaveCfo = QStringLiteral("CODCOLIGADA = :CODCOLIGADA AND CODCFO = :CODCFO");
  // FCFODEF carries two company codes: CODCOLIGADA is the company in use and CODCOLCFO the one
  // that owns the customer. For a customer of company 0 altered from company 2, this reads
  // CODCOLIGADA = 2 AND CODCOLCFO = 0.
  const QString chaveDef = QStringLiteral("CODCOLIGADA = ") + coligada +
                           QStringLiteral(" AND CODCOLCFO = :CODCOLIGADA AND CODCFO = :CODCFO");
  // the defaults row of the current company, made only when it is missing
  const QString previo =
      QStringLiteral(
          "INSERT INTO FCFODEF(CODCOLIGADA,CODCOLCFO,CODCFO) SELECT %1,CAST(:CODCOLIGADA AS SMALLINT),CAST(:CODCFO "
          "AS VARCHAR(25)) WHERE NOT "
          "EXISTS (SELECT 1 FROM FCFODEF WHERE CODCOLIGADA = %1 AND CODCOLCFO = :CODCOLIGADA AND "
          "CODCFO = :CODCFO)")
          .arg(coligada);
  const auto c = [](TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); };
  // Registers a field of the customer record itself. The four flags are, in order, may be empty,
  // uses a lookup, is a check box and is a percentage; Campo2 is a companion field and Lookup2 the
  // list column that goes with it.
  const auto fcfo = [&](const char* Campo, bool Vazio, bool Lookup, bool Check, bool Percentual, const QString& Rotulo,
                        const char* Campo2 = nullptr, const char* Lookup2 = "") {
    AdicionaCampo(QStringLiteral("FCFO"), c(cfo, Campo), Campo2 ? c(cfo, Campo2) : nullptr, chaveCfo, ChavesCfo,
                  QString(), Vazio, Lookup, QString::fromLatin1(Lookup2), Check, Percentual, Rotulo);
  };
  // Registers a field of the defaults row. Previo passes along the INSERT above, since a customer
  // may have no defaults row in the current company and there would be nothing to change.
  const auto fdef = [&](const char* Campo, bool Lookup, bool Previo, const QString& Rotulo, bool Vazio = true,
                        const char* Campo2 = nullptr, const char* Lookup2 = "") {
    AdicionaCampo(QStringLiteral("FCFODEF"), c(def, Campo), Campo2 ? c(def, Campo2) : nullptr, chaveDef, ChavesCfo,
                  Previo ? previo : QString(), Vazio, Lookup, QString::fromLatin1(Lookup2), false, false, Rotulo);
  };
  const TPECXParametros* par = ParametrosPecuno();
  fcfo("LIMITECREDITO", false, false, false, true, QStringLiteral("Limite de Crédito"));
  fcfo("CAMPOLIVRE", true, false, false, false, QStringLiteral("Campo Livre"));
  fcfo("ATIVO", true, false, true, false, QStringLiteral("Ativo"));
  fcfo("CFOIMOB", false, false, true, false, QStringLiteral("Bloqueado"));
  const bool alfa[] = {par->UsarAlfaCliFor1, par->UsarAlfaCliFor2, par->UsarAlfaCliFor3};
  const bool valor[] = {par->UsarValorCliFor1, par->UsarValorCliFor2, par->UsarValorCliFor3};
  const bool data[] = {par->UsarDataCliFor1, par->UsarDataCliFor2, par->UsarDataCliFor3};
  const QString nomeAlfa[] = {par->NomeAlfaCliFor1, par->NomeAlfaCliFor2, par->NomeAlfaCliFor3};
  const QString nomeValor[] = {par->NomeValorCliFor1, par->NomeValorCliFor2, par->NomeValorCliFor3};
  const QString nomeData[] = {par->NomeDataClifFor1, par->NomeDataCliFor2, par->NomeDataCliFor3};
  for (int i = 0; i < 3; ++i) {
    // The parameter arrays count from 0 and the fields from 1, so i = 0 registers CAMPOALFAOP1,
    // VALOROP1 and DATAOP1. The concatenated names are temporaries that live until the call ends,
    // which is long enough for constData().
    const QByteArray n = QByteArray::number(i + 1);
    // Falls back to the dataset's display name when the company's name is blank.
    const auto rotulo = [&](const QString& Nome, const QByteArray& Campo) {
      return Nome.trimmed().isEmpty() ? RotuloDe(Campo.constData()) : Nome;
    };
    if (alfa[i])
      fcfo(("CAMPOALFAOP" + n).constData(), true, false, false, false, rotulo(nomeAlfa[i], "CAMPOALFAOP" + n));
    if (valor[i])
      fcfo(("VALOROP" + n).constData(), true, false, false, false, rotulo(nomeValor[i], "VALOROP" + n));
    if (data[i])
      fcfo(("DATAOP" + n).constData(), true, false, false, false, rotulo(nomeData[i], "DATAOP" + n));
  }
  const bool tab[] = {par->UsarTabOp1, par->UsarTabOp2, par->UsarTabOp3, par->UsarTabOp4, par->UsarTabOp5};
  const QString nomeTab[] = {par->NomeTabOp1, par->NomeTabOp2, par->NomeTabOp3, par->NomeTabOp4, par->NomeTabOp5};
  for (int i = 0; i < 5; ++i)
    if (tab[i])
      fdef(QStringLiteral("CODTB%1PCN").arg(i + 1).toLatin1().constData(), true, true,
           nomeTab[i].trimmed().isEmpty() ? QStringLiteral("Tabela Opcional %1").arg(i + 1) : nomeTab[i]);
  fdef("CODCCUSTO", true, true, QStringLiteral("C. Custo"));
  // The department is the companion here but has no list column to fill it, in keeping with the
  // warning in btnAlterarClick that it becomes blank.
  fdef("CODFILIAL", true, true, QStringLiteral("Filial"), true, "CODDEPARTAMENTO");
  fdef("CODBANCOCOBRANCA", true, true, QStringLiteral("Banco"));
  fdef("CNABCARTEIRA", false, false, QStringLiteral("Carteira"));
  // The reverse case: the chosen department's list row also supplies its branch through CODFILIAL.
  fdef("CODDEPARTAMENTO", true, true, QStringLiteral("Departamento"), true, "CODFILIAL", "CODFILIAL");
  fdef("CODVEN", true, true, QStringLiteral("Vendedor"));
  fdef("CODRPR", true, true, QStringLiteral("Representante"));
  // The type's code goes together with the company that owns it, read from CODCOLIGADA of the
  // chosen row; CODCXA below works the same way.
  if (par->UsarTipoCliFor)
    fcfo("CODTCF", true, true, false, false, QStringLiteral("Tipo"), "CODCOLTCF", "CODCOLIGADA");
  fcfo("CONTRIBUINTE", true, false, true, false, QStringLiteral("Contribuinte ICMS"));
  fdef("CODCXA", true, true, QStringLiteral("Conta/Caixa"), true, "CODCOLCXA", "CODCOLIGADA");
  fdef("PERCENTUALDESC", false, true, QStringLiteral("Percentual de Desconto"), false);
  fcfo("CODRECEITA", true, true, false, false, QStringLiteral("Código da receita"));
}

// Points dbLookup at the list for Campo, with its key field and its visible columns. A new lookup
// field in RegistraCampos also needs a branch here, or choosing it ends in the exception below.
void TfdAlterCfo::ConfiguraCombo(const QString& Campo)
{
  TDataSet* lista = nullptr;
  QString chave;
  QStringList colunas;
  // Builds a column description of field, width and title separated by tabs, such as CODRPR, 15
  // and Código.
  const auto tab = [](const QString& Campo, int Largura, const char* Titulo) {
    return Campo + QLatin1Char('\t') + QString::number(Largura) + QLatin1Char('\t') + QString::fromUtf8(Titulo);
  };
  if (Campo.startsWith(QLatin1String("CODTB")) && Campo.endsWith(QLatin1String("PCN"))) {
    // For CODTB3PCN the character at position 5 is 3, which selects LookFTB[2]. The bound keeps
    // the index within 0 to 4 even if that character is not a digit.
    const int n = Campo.mid(5, 1).toInt();
    lista = FModulo->LookFTB[qBound(1, n, 5) - 1];
    chave = Campo;
    colunas = {tab(Campo, 15, "Código"), tab(QStringLiteral("DESCRICAO"), 20, "Descrição")};
  } else if (Campo == QLatin1String("CODCCUSTO")) {
    lista = dmQXSDataLkp ? dmQXSDataLkp->LookGCCusto : nullptr;
    chave = Campo;
    colunas = {tab(Campo, 25, "Código"), tab(QStringLiteral("NOME"), 20, "Nome")};
  } else if (Campo == QLatin1String("CODFILIAL")) {
    lista = dmQXSDataLkp ? dmQXSDataLkp->LookGFilial : nullptr;
    chave = Campo;
    colunas = {tab(Campo, 10, "Código"), tab(QStringLiteral("NOME"), 20, "Nome")};
  } else if (Campo == QLatin1String("CODDEPARTAMENTO")) {
    lista = dmQXSDataLkp ? dmQXSDataLkp->LookGDepto : nullptr;
    chave = Campo;
    colunas = {tab(Campo, 25, "Código"), tab(QStringLiteral("CODFILIAL"), 10, "Filial"),
               tab(QStringLiteral("NOME"), 20, "Nome Departamento")};
  } else if (Campo == QLatin1String("CODBANCOCOBRANCA")) {
    lista = FModulo->LookFBanco;
    // The bank list names its key differently from the customer field, so the key cannot simply be
    // Campo.
    chave = QStringLiteral("NUMBANCO");
    colunas = {tab(chave, 15, "Código"), tab(QStringLiteral("NOMEREDUZIDO"), 20, "Nome")};
  } else if (Campo == QLatin1String("CODVEN")) {
    lista = dmQXSDataLkp ? dmQXSDataLkp->LookTVen : nullptr;
    chave = Campo;
    colunas = {tab(Campo, 16, "Código"), tab(QStringLiteral("NOME"), 40, "Nome")};
  } else if (Campo == QLatin1String("CODRPR")) {
    lista = FModulo->LookRPR;
    chave = Campo;
    colunas = {tab(Campo, 15, "Código"), tab(QStringLiteral("NOME"), 40, "Nome")};
  } else if (Campo == QLatin1String("CODTCF")) {
    lista = FModulo->LookTcf;
    chave = Campo;
    colunas = {tab(Campo, 15, "Código"), tab(QStringLiteral("DESCRICAO"), 25, "Descrição")};
  } else if (Campo == QLatin1String("CODCXA")) {
    lista = FModulo->LookCxa;
    chave = Campo;
    colunas = {tab(Campo, 10, "Código"), tab(QStringLiteral("DESCRICAO"), 20, "Descrição")};
  } else if (Campo == QLatin1String("CODRECEITA")) {
    // Prefers the shared lookup; failing that, the dialog creates its own query once and keeps it
    // in FLookIRRF for later choices.
    if (fPEmLookup && fPEmLookup->qLookIRRF) {
      lista = fPEmLookup->qLookIRRF;
    } else {
      if (!FLookIRRF)
        FLookIRRF = CreateSQLQuery(QStringLiteral("SELECT * FROM FIRRF (NOLOCK)"), {});
      lista = FLookIRRF.get();
    }
    chave = Campo;
    colunas = {tab(Campo, 10, "Código"), tab(QStringLiteral("DESCRICAO"), 20, "Descrição")};
  }
  // Null for a field without a branch above, or when the data module that holds its list does not
  // exist.
  if (!lista)
    throw Exception(QStringLiteral("A lista de %1 não está disponível.").arg(Atual() ? Atual()->Rotulo : Campo));
  // a company list without the company record as master is read for the current company
  if (auto* q = qobject_cast<TQXSQuery*>(lista); q && !q->MasterDataSet())
    if (TParam* p = q->Params()->FindParam(QStringLiteral("CODCOLIGADA"));
        p && (p->IsNull() || p->AsInteger() != CurrentCodColigada())) {
      // A new parameter value takes effect only when the query runs again, hence the close and
      // reopen. A list that was closed stays closed, and one already on the current company is not
      // read again.
      const bool aberta = q->Active();
      q->Close();
      p->SetAsInteger(CurrentCodColigada());
      if (aberta)
        q->Open();
    }
  dbLookup->SetListDataSet(lista);
  dbLookup->SetKeyField(chave);
  QStringList campos;
  // Keeps only the part before the first tab, so the seller columns become CODVEN;NOME.
  for (const QString& col : colunas)
    campos << col.section(QLatin1Char('\t'), 0, 0);
  dbLookup->SetListField(campos.join(QLatin1Char(';')));
  dbLookup->Selected = colunas;
}

// Called for a record about to be changed. For CODRECEITA it turns the exception raised by
// ConsisteCodReceita into a message and a refusal; accepted records and other fields go on to the
// base check.
bool TfdAlterCfo::PodeAlterarRegistro(const QString& Campo, TDataSet* DataSet, QString& Mensagem)
{
  if (Campo == QLatin1String("CODRECEITA")) {
    try {
      FModulo->ConsisteCodReceita(DataSet, ValorNovo.toString().trimmed());
    } catch (const Exception& E) {
      Mensagem = E.Message();
      return false;
    }
  }
  return TfdAlterGlobal::PodeAlterarRegistro(Campo, DataSet, Mensagem);
}

// Checks the value first, then asks for confirmation where a second field changes too, and only
// then lets the base class make the change.
void TfdAlterCfo::btnAlterarClick()
{
  const TListaCamposAlterados* c = Atual();
  // The selected field counts only while cCampo still shows its label; otherwise campo is empty
  // and the special cases below are skipped.
  const QString campo = c && c->Rotulo == cCampo->text() ? c->Campo : QString();
  if (campo == QLatin1String("PERCENTUALDESC")) {
    const QString t = cValorNovo->text().trimmed();
    if (!t.isEmpty()) {
      bool ok = false;
      const int v = t.toInt(&ok);
      // Only whole numbers pass: 100 is accepted, 12,5 raises this exception and 101 the next one.
      // Empty text is left to the base class.
      if (!ok)
        throw Exception(QStringLiteral("'%1' não é um valor inteiro válido.").arg(t));
      if (v > 100)
        throw Exception(QStringLiteral("Valor inválido."));
    }
  }
  QString pergunta;
  if (campo == QLatin1String("CODDEPARTAMENTO"))
    pergunta = QStringLiteral("Atenção! Ao alterar o departamento, a filial também será alterada.");
  else if (campo == QLatin1String("CODFILIAL"))
    pergunta = QStringLiteral(
        "Atenção! Ao alterar a filial, o departamento ficará em branco, pois o campo departamento é vinculado à "
        "filial.");
  // Any answer but Yes, including closing the box, leaves without changing anything.
  if (!pergunta.isEmpty() &&
      MessageDlg(pergunta + QStringLiteral("\rConfirma a alteração?"), mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  TfdAlterGlobal::btnAlterarClick();
}

void TfdAlterCfo::btnFecharClick()
{
  TfdAlterGlobal::btnFecharClick();
  // Refreshes the customer data after the base class has handled the close, and only if the
  // dataset is open.
  if (FModulo->CliFor->Active())
    FModulo->AtualizaCliFor();
}
