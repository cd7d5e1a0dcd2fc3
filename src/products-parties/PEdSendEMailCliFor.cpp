/*
 * Adds a page for picking customers and suppliers to the e-mail wizard and supplies the parts the
 * base leaves open: the report list, the recipient keys and the report filter. btnFiltroClick
 * builds the query on FCFO from the filter dialog, the user's restriction and the user's
 * permissions. Leaving the page turns the selected rows into Destinatarios and Chaves, the latter
 * as "company;code". The same key is later split by ChaveDestinatario to look up addresses and by
 * MontaFiltro to limit the report to one party.
 */
#include "PEdSendEMailCliFor.h"
#include "DlgFiltro.h"
#include "FiltroUsuario.h"
#include "PEmActions.h"
#include "PEuParam.h"
#include "PEvCfo.h"
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSSendEmail.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

TPEdSendEMailCliForwz::TPEdSendEMailCliForwz(QWidget* Owner) : TPEdSendEMailwz(Owner)
{
  SetName(QStringLiteral("PEdSendEMailCliForwz"));
  SetCaption(QStringLiteral("Envio de e-mail para Clientes/Fornecedores"));
  lblStep0Title->setText(QStringLiteral("Bem Vindo ao Assistente de Envio de e-mail para Cliente/Fornecedor"));

  qCFO = new TQXSQuery(this);
  qCFO->setObjectName(QStringLiteral("qCFO"));
  qCFO->DatabaseName = DefaultDatabaseName;
  // As written the query returns no rows. "0=1" and the DLGFILTRO comment are both placeholders
  // that btnFiltroClick searches for by exact text, so they must not be reworded here alone.
  qCFO->SetSQLText(
      QStringLiteral("SELECT *\nFROM FCFO \nWHERE 0=1\n      /* DLGFILTRO */\nORDER BY CODCOLIGADA, CODCFO"));
  {
    auto* icone = new TSmallintField(qCFO);
    icone->FieldName = QStringLiteral("ICONE_TIPO");
    icone->setObjectName(icone->FieldName);
    icone->FieldKind = fkCalculated;
    icone->SetDataSet(qCFO);
  }
  // Repeats PAGREC in a calculated field of its own, which gives the grid a type column separate
  // from the stored one.
  qCFO->OnCalcFields = [](TDataSet* D) {
    D->FieldByName(QStringLiteral("ICONE_TIPO"))->SetAsInteger(D->FieldByName(QStringLiteral("PAGREC"))->AsInteger());
  };
  // Sets the current company on every open. FindParam is used because the parameter doesn't exist
  // until btnFiltroClick has replaced "0=1".
  qCFO->BeforeOpen = [this](TDataSet*) {
    if (TParam* p = qCFO->Params()->FindParam(QStringLiteral("CODCOLIGADA")))
      p->SetAsInteger(CurrentCodColigada());
  };
  dsCFO = new TDataSource(this);
  dsCFO->setObjectName(QStringLiteral("dsCFO"));
  dsCFO->SetDataSet(qCFO);

  StepCliFor = new QWidget(PageControl);
  StepCliFor->setObjectName(QStringLiteral("StepCliFor"));
  auto* v = new QVBoxLayout(StepCliFor);
  auto* t = new QLabel(QStringLiteral("Seleção de Cliente / Fornecedore"), StepCliFor);
  QFont f = t->font();
  f.setBold(true);
  t->setFont(f);
  v->addWidget(t);
  v->addWidget(new QLabel(QStringLiteral("Selecione os clientes / fornecedores para envio do E-Mail."), StepCliFor));
  btnFiltro = new QPushButton(QStringLiteral("Filtrar"), StepCliFor);
  btnFiltro->setObjectName(QStringLiteral("btnFiltro"));
  btnFiltro->setToolTip(QStringLiteral("Filtrar (F4)"));
  btnFiltro->setShortcut(QKeySequence(Qt::Key_F4));
  v->addWidget(btnFiltro, 0, Qt::AlignLeft);
  GridPreparaCliFor = new TQXSDBGrid(StepCliFor);
  GridPreparaCliFor->setObjectName(QStringLiteral("GridPreparaCliFor"));
  GridPreparaCliFor->MultiSelect = true;
  GridPreparaCliFor->RowSelect = true;
  GridPreparaCliFor->SetDataSource(dsCFO);
  // titled as the customer/supplier record titles its fields
  const struct {
    const char* Campo;
    const char* Titulo;
  } colunas[] = {{"ICONE_TIPO", "Tipo"},
                 {"CODCFO", "Código"},
                 {"NOMEFANTASIA", "Nome Fantasia"},
                 {"NOME", "Nome"},
                 {"CGCCFO", "CNPJ"}};
  // Titles go through UTF-8 because "Código" has an accent; the field names are plain ASCII.
  for (const auto& c : colunas)
    GridPreparaCliFor->AddColumn(QString::fromLatin1(c.Campo), QString::fromUtf8(c.Titulo));
  UsaIconeTipoCliFor(GridPreparaCliFor);
  v->addWidget(GridPreparaCliFor, 1);
  // The base constructor has already added its pages. Index 1 puts this one right after the first,
  // ahead of the report page, whose check copies the recipients gathered here.
  PageControl->insertTab(1, StepCliFor, QString());

  DlgFiltro = new TDlgFiltro(this);
  DlgFiltro->SetName(QStringLiteral("DlgFiltro"));
  DlgFiltro->Caption = QStringLiteral("Filtro de Clientes / Fornecedores");
  DlgFiltro->CodAplicacao = QStringLiteral("F");
  DlgFiltro->Dateformat = QStringLiteral("mm/dd/yyyy");
  DlgFiltro->TableInSelect = QStringLiteral("FCFO");
  // Each entry reads field, stored values, then labels in the same order. For PAGREC this means 1
  // is Cliente, 2 Fornecedor and 3 Ambos, the codes the permission conditions in btnFiltroClick
  // rely on.
  DlgFiltro->CamposComplementares =
      QStringList{QStringLiteral("CONTRIBUINTE:0;1,Não;Sim"), QStringLiteral("ATIVO:0;1,Não;Sim"),
                  QStringLiteral("PESSOAFISOUJUR:J;F,Jurídica;Física"),
                  QStringLiteral("PAGREC:1;2;3,Cliente;Fornecedor;Ambos"), QStringLiteral("TIPODOC:C;D,Tipo C;Tipo D")};
  DlgFiltro->DialogStyle = dsModal;
  DlgFiltro->CaptionBotaoConfig = QStringLiteral("Va&zio");
  DlgFiltro->OkNoDuploClique = true;
  DlgFiltro->UserMode = umGlobal;
  DlgFiltro->OriginBased = true;
  DlgFiltro->IgnoraLookup = true;
  DlgFiltro->DataSource = dsCFO;
  HelpContext = 5032;
  connect(btnFiltro, &QPushButton::clicked, this, Guarded([this] { btnFiltroClick(); }));
}

TPEdSendEMailCliForwz::~TPEdSendEMailCliForwz() = default;

void TPEdSendEMailCliForwz::FormCreate() { TPEdSendEMailwz::FormCreate(); }

void TPEdSendEMailCliForwz::AbreRelatorios()
{
  // Called again whenever the output type is clicked, so the query object is created once and only
  // its parameters change.
  if (!Relatorios) {
    Relatorios = new TQXSQuery(this);
    Relatorios->setObjectName(QStringLiteral("Relatorios"));
    Relatorios->DatabaseName = DefaultDatabaseName;
    // only reports that can be filtered by both fields
    Relatorios->SetSQLText(
        QStringLiteral("SELECT DISTINCT RRELAT.ID, RRELAT.CODRELATORIO, RRELAT.DESCRELATORIO,\n"
                       "       RRELAT.CODCOLIGADA, RRELAT.TIPOSAIDA\n"
                       "FROM RRELAT, RRELTIP, RCAMREL\n"
                       "WHERE RRELTIP.CODAPLIC       = :CODSISTEMA\n"
                       "  AND (RRELAT.CODCOLIGADA = 0 OR RRELAT.CODCOLIGADA = :CODCOLIGADA)\n"
                       "  AND RRELAT.TIPOSAIDA       = :TIPOSAIDA\n"
                       "  AND RRELAT.IDTIPORELATORIO = RRELTIP.ID\n"
                       "  AND RCAMREL.CODCOLIGADA = RRELAT.CODCOLIGADA AND RCAMREL.IDRELATORIO = RRELAT.ID\n"
                       "  AND RCAMREL.DESCCAMPO = :CAMPOFILTRO1\n"
                       "  AND EXISTS (SELECT 1 FROM RCAMREL C2 WHERE C2.CODCOLIGADA = RRELAT.CODCOLIGADA\n"
                       "              AND C2.IDRELATORIO = RRELAT.ID AND C2.DESCCAMPO = :CAMPOFILTRO2)\n"
                       "ORDER BY RRELAT.DESCRELATORIO, RRELAT.ID"));
  }
  // Closed first so that Open runs the query again with the new parameters instead of keeping the
  // earlier rows.
  Relatorios->Close();
  Relatorios->ParamByName(QStringLiteral("CODSISTEMA"))->SetAsString(QXSApplication()->GetCodSistema());
  Relatorios->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // Uses the same codes as Finaliza, 4 for PDF and 2 otherwise; a report listed under one code
  // must be run under the same one.
  Relatorios->ParamByName(QStringLiteral("TIPOSAIDA"))->SetAsInteger(cbTipoSaida->isChecked() ? 4 : 2);
  // These two names are the fields MontaFiltro filters by. Changing one here without the other
  // would list reports that the filter doesn't fit.
  Relatorios->ParamByName(QStringLiteral("CAMPOFILTRO1"))->SetAsString(QStringLiteral("FCFO.CODCOLIGADA"));
  Relatorios->ParamByName(QStringLiteral("CAMPOFILTRO2"))->SetAsString(QStringLiteral("FCFO.CODCFO"));
  Relatorios->Open();
  CarregaRelatorios();
}

// The lists are filled before the base method runs, as it may go on to use them. Passing this page
// again rebuilds them from the selection, so addresses ticked earlier are dropped.
void TPEdSendEMailCliForwz::BeforeNext()
{
  if (GetActivePage() == StepCliFor) {
    if (!qCFO->Active() || qCFO->IsEmpty())
      throw Exception(QStringLiteral("Selecione pelo menos um Cliente / Fornecedor para envio de e-mail."));
    QList<int> linhas = GridPreparaCliFor->SelectedRows();
    // With no row marked, the current record is taken; the test above has made sure there is one.
    if (linhas.isEmpty())
      linhas << qCFO->CurrentRecordIndex();
    Chaves.clear();
    Destinatarios.clear();
    const TBookmark marca = qCFO->GetBookmark();
    // The loop moves the dataset's cursor, and without this the grid would follow every step.
    qCFO->DisableControls();
    // The destructor puts the cursor back and enables the controls again, even if reading a field
    // throws. The move is guarded so that a failure there neither leaves the destructor nor skips
    // EnableControls.
    struct TVolta {
      TDataSet* D;
      TBookmark Marca;
      ~TVolta()
      {
        RunGuarded([this] { D->GotoBookmark(Marca); });
        D->EnableControls();
      }
    } volta{qCFO, marca};
    for (int linha : linhas) {
      // Grid rows count from 0 and record numbers from 1, so row 0 is record 1.
      qCFO->SetRecNo(linha + 1);
      // The two lists grow together: company 1 and code C0025 give the key "1;C0025", with name
      // and address at the same index in Destinatarios.
      Chaves << qCFO->FieldByName(QStringLiteral("CODCOLIGADA"))->AsString() + u';' +
                    qCFO->FieldByName(QStringLiteral("CODCFO"))->AsString();
      Destinatarios << qCFO->FieldByName(QStringLiteral("NOMEFANTASIA"))->AsString() + u';' +
                           qCFO->FieldByName(QStringLiteral("EMAIL"))->AsString();
    }
  }
  TPEdSendEMailwz::BeforeNext();
}

void TPEdSendEMailCliForwz::PageEntered()
{
  TPEdSendEMailwz::PageEntered();
  // Opens the filter by itself on arrival while there is no result. Coming back with an open query
  // leaves the rows as they are.
  if (GetActivePage() == StepCliFor && !qCFO->Active())
    btnFiltroClick();
}

void TPEdSendEMailCliForwz::btnFiltroClick()
{
  // Closed before its SQL is changed. If the user then cancels the dialog it stays closed, and
  // BeforeNext won't let the page go until a filter is accepted.
  qCFO->Close();
  const bool globais = ParametrosPecuno()->AceitaCfoGlobal;
  QString texto = qCFO->SQLText();
  // The company condition takes the place of "0=1": with global records allowed, rows of company 0
  // are included beside those of the current one.
  if (texto.contains(QLatin1String("0=1"))) {
    texto.replace(QStringLiteral("0=1"), globais ? QStringLiteral("CODCOLIGADA IN (0, :CODCOLIGADA)")
                                                 : QStringLiteral("CODCOLIGADA = :CODCOLIGADA"));
    qCFO->SetSQLText(texto);
  }
  DlgFiltro->CodColigada = QString::number(CurrentCodColigada());
  DlgFiltro->FiltraPorGlobais = globais;
  if (!DlgFiltro->Execute())
    return;
  QString condicao = DlgFiltro->Clausula.trimmed();
  QString restricao;
  GetFiltroRestricaoUsuario(QStringLiteral("FCFO"), false, QStringLiteral("mm/dd/yyyy"), restricao);
  // The user's restriction is joined to the dialog's clause, or stands alone when that clause is
  // empty.
  if (!restricao.trimmed().isEmpty())
    condicao = condicao.isEmpty() ? restricao.trimmed() : condicao + QStringLiteral(" AND ") + restricao.trimmed();
  // Saved after the company condition is in place but before any filter, so it still holds the
  // DLGFILTRO marker. Each run starts from this text; otherwise the conditions of earlier runs
  // would pile up.
  if (SQLOriginal.isEmpty())
    SQLOriginal = qCFO->SQLText();
  qCFO->SetSQLText(SQLOriginal);
  TdmPeActions* acoes = dmPeActions();
  // A user without access to customers sees only pure suppliers, PAGREC 2; records marked 3, which
  // are both, are left out as well. If both permissions are missing, the two conditions contradict
  // each other and no row is found.
  if (acoes && !acoes->PermiteCliente())
    condicao += (condicao.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("PAGREC = 2");
  if (acoes && !acoes->PermiteFornecedor())
    condicao += (condicao.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("PAGREC = 1");
  // The filter goes in as one bracketed group, so an OR inside it can't undo the company
  // condition: "ATIVO = 1" becomes " AND (ATIVO = 1)". Without a condition the marker stays, being
  // just an SQL comment.
  if (!condicao.isEmpty())
    qCFO->SetSQLText(
        QString(SQLOriginal)
            .replace(QStringLiteral("/* DLGFILTRO */"), QStringLiteral(" AND (") + condicao + QStringLiteral(")")));
  qCFO->Open();
}

// Finds the group to which the report assigns the field, looking at reports of company 0 and of
// the current one.
int TPEdSendEMailCliForwz::GrupoCampoRelatorio(int IdRelatorio, const QString& Campo) const
{
  return ExecSQLValor(QStringLiteral("SELECT IDGRP FROM RCAMREL WHERE ( CODCOLIGADA = 0 OR CODCOLIGADA = :1 )   AND "
                                     "IDRELATORIO = :2 AND DESCCAMPO = :3 "),
                      {CurrentCodColigada(), IdRelatorio, Campo}, -1)
      .toInt();
}

// TSendEmail calls this through the callback set in FormCreate. For group 12 and key "1;C0025" the
// entries are "12;(;;FCFO.CODCOLIGADA;=;1;;;);E;" and "12;(;;FCFO.CODCFO;=;C0025;;;);E;". Both are
// needed, as a code identifies a party only within its company.
void TPEdSendEMailCliForwz::MontaFiltro(TSendEmail* Sender, QStringList& Filtro)
{
  int col = 0, id = 0;
  RelatorioEscolhido(col, id);
  const QString chave = Sender->CurrentItemData();
  Filtro << QStringLiteral("%1;(;;FCFO.CODCOLIGADA;=;%2;;;);E;")
                .arg(GrupoCampoRelatorio(id, QStringLiteral("FCFO.CODCOLIGADA")))
                .arg(chave.section(u';', 0, 0));
  Filtro << QStringLiteral("%1;(;;FCFO.CODCFO;=;%2;;;);E;")
                .arg(GrupoCampoRelatorio(id, QStringLiteral("FCFO.CODCFO")))
                .arg(chave.section(u';', 1));
}

// Reads ChavesClientes, which matches the rows of the client list, and not Chaves, whose order
// shifts as addresses are ticked. "1;C0025" gives 1 and "C0025"; an index out of range gives 0 and
// an empty code.
void TPEdSendEMailCliForwz::ChaveDestinatario(int Indice, int& CodColigada, QString& Codigo) const
{
  const QString chave = ChavesClientes.value(Indice);
  CodColigada = chave.section(u';', 0, 0).toInt();
  Codigo = chave.section(u';', 1);
}
