/*
 * Lets the user choose what was budgeted, the base and the period, and shows budget against real
 * figures in a modal grid. ConsultaControleOrcamentario reduces the choices to one-letter codes
 * and passes them to Mostra, which builds one of three queries from them: by stock table, by
 * product or by movement. The result fields are then given titles and masks, and the grid takes
 * its columns from those fields, so opening, formatting and adding columns must keep that order.
 * Hovering over a cell replaces the grid's tooltip with a hint worked out from the field.
 */
#include "MDdControleOrcamento.h"
#include "MDDadosApp.h"
#include "MDParametros.h"
#include "MDdEscolheTabelaOrcada.h"
#include "PEuMoeda.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSHelp.h"
#include "QXSViewTools.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>
#include <QtCore/QLocale>
#include <memory>

namespace controleorcamentario {

// The titles, widths and masks of the budget grids' columns.
void FormataColunasOrcamento(TDataSet* Q, const QString& Base)
{
  // One list serves all the query shapes: names absent from the open query are skipped by
  // FindField below. A column newly added to a query needs an entry here to get its title and
  // width.
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  struct TColuna {
    QString Nome, Titulo;
    int Largura;
  };
  QList<TColuna> colunas{{QStringLiteral("CODFILIAL"), QStringLiteral("Cod. Filial"), 10},
                         {QStringLiteral("NOMEFILIAL"), QStringLiteral("Nome"), 30},
                         {QStringLiteral("CODLOC"), QStringLiteral("Cod. Local"), 10},
                         {QStringLiteral("ANOORCAMENTO"), QStringLiteral("Ano Orçamento"), 10},
                         {QStringLiteral("QTDEORCADA"), QStringLiteral("Qtde. Orçada"), 10},
                         {QStringLiteral("QTDEREAL"), QStringLiteral("Qtde. Real"), 10},
                         {QStringLiteral("SALDOQTDE"), QStringLiteral("Dif. Qtde Orç/Real"), 16},
                         {QStringLiteral("VALORORCADO"), QStringLiteral("Valor Orçado"), 10},
                         {QStringLiteral("VALORREAL"), QStringLiteral("Valor Real"), 10},
                         {QStringLiteral("SALDOVALOR"), QStringLiteral("Dif. Valor Orç/Real"), 16},
                         {QStringLiteral("CODIGOREDUZIDO"), QStringLiteral("Cód. Reduzido"), 10},
                         {QStringLiteral("NOMEPRODUTO"), QStringLiteral("Nome"), 40},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 30}};
  // Only the column of the chosen base is listed, as the queries select either CODVEN or
  // CODCCUSTO. Any base other than "V" means cost centre, the same rule that Mostra follows.
  if (Base == QLatin1String("V"))
    colunas << TColuna{QStringLiteral("CODVEN"), QStringLiteral("Funcionário 1"), 25};
  else
    colunas << TColuna{QStringLiteral("CODCCUSTO"), QStringLiteral("Cod. Centro Custo"), 25};
  const QString nomes[] = {p ? p->NomeTabEstoque1() : QString(), p ? p->NomeTabEstoque2() : QString(),
                           p ? p->NomeTabEstoque3() : QString(), p ? p->NomeTabEstoque4() : QString(),
                           p ? p->NomeTabEstoque5() : QString()};
  // The titles of the five stock tables come from the parameters; entry n - 1 belongs to
  // CODTBnFAT, so CODTB3FAT uses nomes[2]. Without parameters the title is just the prefix.
  for (int n = 1; n <= 5; ++n)
    colunas << TColuna{QStringLiteral("CODTB%1FAT").arg(n), QStringLiteral("Cód. ") + nomes[n - 1], 10};
  const QString mascara = FormatoCasasDecimais(p ? p->NumDecValores() : 2);
  for (const TColuna& c : colunas)
    if (TField* f = Q->FindField(c.Nome)) {
      // The labels set here become the grid titles when Mostra reads DisplayName.
      f->DisplayLabel = c.Titulo;
      f->DisplayWidth = c.Largura;
      if (c.Nome == QLatin1String("VALORORCADO") || c.Nome == QLatin1String("VALORREAL") ||
          c.Nome == QLatin1String("SALDOVALOR"))
        f->DisplayFormat = mascara;
    }
}

}  // namespace controleorcamentario

TfdControleOrcamentario::TfdControleOrcamentario(QWidget* Owner) : TfQXSForm(Owner)
{
  SetName(QStringLiteral("fdControleOrcamentario"));
  SetCaption(QStringLiteral("Controle Orçamentário"));
  SetBorderStyle(bsNone);
  Position = poMainFormCenter;
  auto* v = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  btnConfigurar = new QPushButton(QStringLiteral("Configurar colunas"), this);
  btnConfigurar->setObjectName(QStringLiteral("btnConfigurar"));
  connect(btnConfigurar, &QPushButton::clicked, this, Guarded([this] { btnConfigurarClick(); }));
  topo->addWidget(btnConfigurar);
  // Takes the member pointer by reference, so the label created is stored in the form's own field
  // as well as added to the top row.
  const auto rotulo = [&](QLabel*& L, const char* Nome) {
    L = new QLabel(this);
    L->setObjectName(QString::fromLatin1(Nome));
    QFont f = L->font();
    f.setBold(true);
    L->setFont(f);
    topo->addWidget(L);
  };
  rotulo(lblTabelaOrcada, "lblTabelaOrcada");
  rotulo(lblPeriodo, "lblPeriodo");
  rotulo(lblTabelaBase, "lblTabelaBase");
  // Stays hidden until Mostra knows the periodicity of the budget.
  lblPeriodo->hide();
  topo->setSpacing(18);
  topo->addStretch();
  v->addLayout(topo);
  qOrcamento = new TQXSQuery(this);
  qOrcamento->setObjectName(QStringLiteral("qOrcamento"));
  dsOrcamento = new TQXSDataSource(this);
  dsOrcamento->SetDataSet(qOrcamento);
  dbgControleOrcamentario = new TQXSDBGrid(this);
  dbgControleOrcamentario->setObjectName(QStringLiteral("dbgControleOrcamentario"));
  dbgControleOrcamentario->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgControleOrcamentario->SetDataSource(dsOrcamento);
  SetComponentHelpContext(dbgControleOrcamentario, 5336);
  dbgControleOrcamentario->OnMouseOverCell = [this](QObject*, TField* Campo) {
    dbgControleOrcamentarioMouseOverCell(Campo);
  };
  v->addWidget(dbgControleOrcamentario);
  resize(900, 480);
}

TfdControleOrcamentario::~TfdControleOrcamentario() = default;

void TfdControleOrcamentario::FormCreate()
{
  TfQXSForm::FormCreate();
  SetFormID(QStringLiteral("311783"));
}

// Hint by kind of field: a date is written out in Brazilian Portuguese, such as "domingo, 01 de
// fevereiro de 2004"; a cost centre gets its name after the code; anything else shows its own
// text. No field or a blank cell gives an empty hint.
QString TfdControleOrcamentario::DicaCelula(TField* Field) const
{
  if (!Field)
    return QString();
  const QString texto = Field->DisplayText().trimmed();
  if (texto.isEmpty())
    return texto;
  if (Field->DataType == ftDateTime || Field->DataType == ftDate) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(Field->AsDateTime().date(), QStringLiteral("dddd', 'dd' de 'MMMM' de 'yyyy"));
  }
  // The name is read from the database each time such a cell is hovered over. If no name is found,
  // the hint ends after the dash.
  if (Field->FieldName.compare(QLatin1String("CODCCUSTO"), Qt::CaseInsensitive) == 0) {
    const QString nome =
        ExecSQLValor(QStringLiteral("SELECT NOME FROM GCCUSTO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCCUSTO = :2"),
                     {MdDadosApp()->GetCodColigada(), Field->AsString()}, QString())
            .toString();
    return Field->AsString() + QStringLiteral(" - ") + nome;
  }
  return texto;
}

void TfdControleOrcamentario::dbgControleOrcamentarioMouseOverCell(TField* Field)
{
  // Cleared before the hint is worked out, so that the previous cell's text does not linger if the
  // lookup fails with an exception.
  dbgControleOrcamentario->setToolTip(QString());
  const QString dica = DicaCelula(Field);
  dbgControleOrcamentario->setToolTip(dica);
  // Takes down the tip still on screen, which belongs to the cell just left.
  QToolTip::hideText();
}

void TfdControleOrcamentario::Mostra(const QString& Base, const QString& Tabela, const QString& DescPeriodo,
                                     int Periodo)
{
  TabelaBase = Base;
  TabelaOrcada = Tabela;
  // The parameters hide the members of the same name; from here on a plain Periodo means the
  // parameter.
  this->Periodo = Periodo;
  this->DescPeriodo = DescPeriodo;
  const TCacheParItemGerais* p = ParametrosGeraisAtuais();
  // Column names cannot be bound as parameters, so the base is turned into one of two fixed names
  // before it goes into the SQL text.
  const QString base = Base == QLatin1String("V") ? QStringLiteral("CODVEN") : QStringLiteral("CODCCUSTO");
  const QString labelBase =
      Base == QLatin1String("V") ? QStringLiteral("Funcionário 1") : QStringLiteral("Centro de Custo");
  // The balances are budgeted minus real: 1000 budgeted and 1200 real give -200, so a negative
  // figure means the budget was exceeded.
  const QString figuras = QStringLiteral(
      "SUM(I.QUANTIDADEORCADA) QTDEORCADA, SUM(I.QUANTIDADEREAL) QTDEREAL, SUM(I.QUANTIDADEORCADA) - "
      "SUM(I.QUANTIDADEREAL) SALDOQTDE, SUM(I.VALORORCADO) VALORORCADO, SUM(I.VALORREAL) VALORREAL, "
      "SUM(I.VALORORCADO) - SUM(I.VALORREAL) SALDOVALOR");
  const QString juncao = QStringLiteral(
      " FROM TITMCONTORCAMENTARIO I JOIN TCONTORCAMENTARIO T ON (T.CODCOLIGADA = I.CODCOLIGADA AND T.IDORCAMENTO = "
      "I.IDORCAMENTO) JOIN GFILIAL F ON (F.CODFILIAL = T.CODFILIAL AND F.CODCOLIGADA = T.CODCOLIGADA)");
  // Restricts the figures to one period of the budget and to budgets that have the chosen base
  // filled in. The three queries share it, and its two placeholders are bound when the query is
  // prepared.
  const QString filtro = QStringLiteral(" WHERE T.CODCOLIGADA = :CODCOLIGADA AND I.SEQITMORCA = :PERIODO AND T.") +
                         base + QStringLiteral(" IS NOT NULL");
  const QString ordem =
      QStringLiteral(" ORDER BY T.CODFILIAL, T.CODLOC, T.") + base + QStringLiteral(", T.ANOORCAMENTO");
  QString colunas, grupo, sql, label;
  // Only a single digit from 1 to 5 enters, because it becomes part of table and column names. "3"
  // yields T.CODTB3FAT and a join with TTB3 on that column and the company.
  if (Tabela.size() == 1 && Tabela.at(0) >= u'1' && Tabela.at(0) <= u'5') {
    const QString n = Tabela;
    const QString cod = QStringLiteral("CODTB%1FAT").arg(n);
    colunas = QStringLiteral("T.CODFILIAL, F.NOMEFANTASIA NOMEFILIAL, T.CODLOC, T.") + cod +
              QStringLiteral(", E.DESCRICAO, T.") + base + QStringLiteral(", T.ANOORCAMENTO");
    // Repeats the columns without the alias, since GROUP BY needs each selected column that is not
    // a sum. A column added to one list must be added to the other.
    grupo = QStringLiteral("T.CODFILIAL, F.NOMEFANTASIA, T.CODLOC, T.") + cod + QStringLiteral(", E.DESCRICAO, T.") +
            base + QStringLiteral(", T.ANOORCAMENTO");
    sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(", ") + figuras + juncao +
          QStringLiteral(" JOIN TTB%1 E ON (E.%2 = T.%2 AND E.CODCOLIGADA = T.CODCOLIGADA)").arg(n, cod) + filtro +
          QStringLiteral(" AND T.") + cod + QStringLiteral(" IS NOT NULL GROUP BY ") + grupo + ordem;
    const int i = n.toInt();
    label = !p       ? QString()
            : i == 1 ? p->NomeTabEstoque1()
            : i == 2 ? p->NomeTabEstoque2()
            : i == 3 ? p->NomeTabEstoque3()
            : i == 4 ? p->NomeTabEstoque4()
                     : p->NomeTabEstoque5();
  } else if (Tabela == QLatin1String("P")) {
    colunas = QStringLiteral(
                  "T.CODFILIAL, F.NOMEFANTASIA NOMEFILIAL, T.CODLOC, P.CODIGOREDUZIDO, P.NOMEFANTASIA "
                  "NOMEPRODUTO, T.") +
              base + QStringLiteral(", T.ANOORCAMENTO");
    grupo = QStringLiteral("T.CODFILIAL, F.NOMEFANTASIA, T.CODLOC, P.CODIGOREDUZIDO, P.NOMEFANTASIA, T.") + base +
            QStringLiteral(", T.ANOORCAMENTO");
    sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(", ") + figuras + juncao +
          QStringLiteral(" JOIN TPRD P ON (P.CODCOLIGADA = T.CODCOLIGADA AND P.IDPRD = T.IDPRD)") + filtro +
          QStringLiteral(" AND T.IDPRD IS NOT NULL GROUP BY ") + grupo + ordem;
    label = QStringLiteral("Produto");
  } else {
    colunas = QStringLiteral("T.CODFILIAL, F.NOMEFANTASIA NOMEFILIAL, T.CODLOC, T.") + base +
              QStringLiteral(", T.ANOORCAMENTO");
    grupo = QStringLiteral("T.CODFILIAL, F.NOMEFANTASIA, T.CODLOC, T.") + base + QStringLiteral(", T.ANOORCAMENTO");
    // Reached by any code other than 1 to 5 or "P". The null tests keep only budgets made for
    // neither a product nor a stock table, so figures of the other two kinds do not mix in.
    sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(", ") + figuras + juncao + filtro +
          QStringLiteral(
              " AND T.IDPRD IS NULL AND T.CODTB1FAT IS NULL AND T.CODTB2FAT IS NULL AND T.CODTB3FAT IS "
              "NULL AND T.CODTB4FAT IS NULL AND T.CODTB5FAT IS NULL GROUP BY ") +
          grupo + ordem;
    label = QStringLiteral("Movimento");
  }
  lblTabelaOrcada->setText(QStringLiteral("Tabela Orçada: ") + label);
  lblTabelaBase->setText(QStringLiteral("Tabela Base: ") + labelBase);
  const QString per = p ? p->PeriodicidadeOrcamento().trimmed().toUpper() : QString();
  lblPeriodo->setVisible(!per.isEmpty() && !per.startsWith(u'I') && !per.startsWith(u'A'));
  lblPeriodo->setText(QStringLiteral("Período : ") + DescPeriodo);
  // The values follow the order of the placeholders in the text, company first and then period.
  PrepareSQLDataSet(qOrcamento, sql, {MdDadosApp()->GetCodColigada(), Periodo});
  qOrcamento->Open();
  // Needs the open query, whose fields it changes, and must precede the loop below, which copies
  // the names into the grid.
  controleorcamentario::FormataColunasOrcamento(qOrcamento, Base);
  // one column per figure of the query, under the titles just given
  for (int i = 0; i < qOrcamento->FieldCount(); ++i) {
    const TField* f = qOrcamento->Fields(i);
    dbgControleOrcamentario->AddColumn(f->FieldName, f->DisplayName());
  }
  CarregaConfigGrid(dbgControleOrcamentario);
  ShowModal();
}

void TfdControleOrcamentario::btnConfigurarClick()
{
  TfQXSViewConfig config;
  config.Executa(dbgControleOrcamentario);
}

// Leaving the choice without OK ends the consultation before any query is built.
void ConsultaControleOrcamentario()
{
  std::unique_ptr<TfdEscolheTabelaOrcada> escolha(CreateForm<TfdEscolheTabelaOrcada>(nullptr));
  if (escolha->ShowModal() != mrOk)
    return;
  // Mostra compares single letters, so just the first character of each choice is kept. An empty
  // table choice would lead to the movement query.
  const QString base = escolha->TabelaBase.left(1), tabela = escolha->TabelaOrcada.left(1);
  const QString desc = escolha->DescPeriodo;
  const int periodo = escolha->Periodo;
  // The choices were copied out above, so the dialog can be destroyed before the grid form is
  // created.
  escolha.reset();
  std::unique_ptr<TfdControleOrcamentario> grade(CreateForm<TfdControleOrcamentario>(nullptr));
  grade->Mostra(base, tabela, desc, periodo);
}
