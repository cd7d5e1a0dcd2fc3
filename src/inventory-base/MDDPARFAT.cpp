/*
 * Builds and runs the dialog that edits the current company's zPAR row, along with the movement
 * numbering, the reduced-code counter in GAUTOINC and the product history conversion. Static
 * tables describe most controls; CriaPaginas turns them into widgets bound to dsPar and indexes
 * edits and lists by column. FormCreate sets the filter and reads the counter, then FormShow takes
 * the exclusive hold and opens the row for editing, or read-only without it. Spin boxes and
 * marked-field lists are not bound and are copied by load and store methods. btnSalvarClick checks
 * the choices and GravaParametros writes them in one transaction.
 */
#include "MDDPARFAT.h"
#include "MDParametros.h"
#include "MDProducao.h"
#include "MDuUtil.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSLookupSearch.h"
#include "QXSMDI.h"
#include "QXSSignals.h"
#include "UserAutz.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TTable.h"
#include "ui/Dialogs.h"
#include <QtCore/QScopedValueRollback>
#include <QtGui/QAction>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

// Points to the form whose FormCreate ran last; the destructor clears it when it still points to
// the form being destroyed.
TfdParFat* fdParFat = nullptr;

bool MascaraCompativelGrade2D(const QString& Mascara);

namespace {

const QString kPfErroSalvar = QStringLiteral("Erro ao salvar parâmetros gerais.\n\rMensagem original: %1.");
const QString kPfConfirma = QStringLiteral("Confirma alterações nos parâmetros ?");
const QString kPfCarregar =
    QStringLiteral("Carregar a Numeração de Movimento pode levar alguns minutos,\rDeseja continuar?");

// Besides the mask symbols and separators, character 8 (backspace) is let through, so that the
// filter doesn't block deleting.
bool PfMascaraChar(QChar C) { return QStringLiteral("#lLaAQ (),-./:").contains(C) || C == QChar(8); }

// An edit of a code mask: only the mask characters are typed.
class TPfEditMascara : public TQXSDBEdit {
public:
  using TQXSDBEdit::TQXSDBEdit;
  bool RecusaNula = false;  // an empty mask is refused on leaving the edit

  // The inherited exit work runs first. A mask of blanks alone counts as empty because of the
  // trim. The dialog and setFocus can both cause another focus change and so another DoExit; the
  // static flag, shared by all edits of this class, keeps that second exit from warning again.
  void DoExit() override
  {
    TQXSDBEdit::DoExit();
    static bool avisando = false;  // the focus given back leaves no other edit meanwhile
    if (RecusaNula && !avisando && text().trimmed().isEmpty()) {
      avisando = true;
      MessageDlg(QStringLiteral("Máscara nula inválida !"), mtWarning, mbOK);
      setFocus();
      avisando = false;
    }
  }

protected:
  // Narrows the inherited filter instead of replacing it: a character must pass the mask set and
  // also the base filter, if there is one. The base filter is fetched once and kept by value
  // inside the returned function.
  std::function<bool(QChar)> CharFilter() override
  {
    auto base = TQXSDBEdit::CharFilter();
    return [base](QChar C) { return PfMascaraChar(C) && (!base || base(C)); };
  }
};

// Kinds of the controls the pages are built from.
enum TPfTipo { pfTexto, pfMascara, pfCheck, pfCheckSN, pfCheckInvertido, pfData, pfLista };

// One control of a page: object name, label, zPAR column and kind. The struct holds bare pointers,
// so text built at run time must stay alive until the controles helper of CriaPaginas has used the
// entry. Nome and Coluna are read as Latin-1 and Rotulo as UTF-8, which is why accents belong in
// the label alone.
struct TPfControle {
  const char* Nome;
  const char* Rotulo;
  const char* Coluna;
  TPfTipo Tipo;
};

// The fixed choices of a list column: key, text, key, text ...
struct TPfLista {
  // Compared with the column of a control when its list is built. The entry "LIMNEG" is a prefix,
  // not a column: it serves LIMNEGSALDO1, LIMNEGESTMAXSALDO10 and the other columns that start
  // with it.
  const char* Coluna;
  std::initializer_list<const char*> Itens;
};

// clang-format off
const TPfLista kPfListas[] = {
    {"CAMPODESCCFO", {"N", "Nome Fantasia", "R", "Nome"}},
    {"CAMPODESCFILIAL", {"F", "Nome Fantasia", "N", "Nome"}},
    {"CAMPODESCREPRES", {"N", "Nome", "F", "Nome Fantasia"}},
    {"CAMPODESCTRANSP", {"N", "Nome", "F", "Nome Fantasia"}},
    {"REMETENTEEMAIL", {"R", "Funcionário Responsável", "U", "Usuário Logado"}},
    {"MASCHIERARQPROD", {"0", "Não controla níveis de máscara", "1", "Controla níveis de máscara",
                         "2", "Completa com zeros a esquerda"}},
    {"CAMPODESCPRD", {"N", "Nome Fantasia", "D", "Descrição", "A", "Descrição Auxiliar"}},
    {"USACODREDUZPROD", {"0", "Não Utiliza", "1", "Sequencial", "2", "Não Sequencial"}},
    {"DESCPRDCOMLIMITE", {"0", "Não Utiliza", "1", "Descrição Principal", "2", "Nome Fantasia"}},
    {"USACODIGOEAN", {"0", "Não Usa", "1", "Usa Opcional", "2", "Obrigatório Sempre", "3", "Obrigatório para Tipo Produto"}},
    {"NIVELLOCINFO", {"1", "Por Coligada", "2", "Por Filial", "3", "Por Local"}},
    {"LIMNEG", {"N", "Não Confere N", "A", "Avisa A", "B", "Barra B"}},
    {"PERIODICIDADEORCAMENTO", {"M", "Mensal", "B", "Bimestral", "T", "Trimestral", "S", "Semestral", "A", "Anual",
                                "I", "Não Periódico"}},
    {"ORDEMFICHAESTOQUE", {"0", "Efeito sobre o saldo", "1", "Ordem de inclusão/alteração do movimento",
                           "2", "Ordem em que movimento afetou estoque"}},
};
// clang-format on

// A list bound to a column: shows the texts and stores the keys.
class TPfComboLista : public QComboBox {
public:
  // The link drives both directions: a data change in the dataset calls Mostra, and an update
  // request writes the key of the current line to the field.
  explicit TPfComboLista(QWidget* Pai) : QComboBox(Pai), FLink(this)
  {
    FLink.OnDataChange = [this] { Mostra(); };
    // No line selected (index -1) is stored as null, not as an empty key.
    FLink.OnUpdateData = [this] {
      if (TField* f = FLink.Field()) {
        if (currentIndex() < 0)
          f->Clear();
        else
          f->SetText(FChaves.value(currentIndex()));
      }
    };
    // The activated signal comes from a choice made by the user, not from setCurrentIndex, so
    // showing a value doesn't write it back.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, Guarded([this](int) { Escolhe(); }));
  }
  // Detached while the widget is still whole, so that the link's callbacks, which use this object,
  // are not called during its destruction.
  ~TPfComboLista() override { FLink.Detach(); }
  TFieldDataLink* Link() { return &FLink; }
  // Replaces the choices. Chaves and Textos run in parallel: line i shows Textos[i] and stores
  // Chaves[i]. The new keys must be in FChaves before Mostra, which looks the field's value up
  // there to select the matching line again; without that last call the refilled list would not
  // show the stored value.
  void SetItens(const QStringList& Chaves, const QStringList& Textos)
  {
    {
      const QScopedValueRollback setting(FSetting, true);
      clear();
      addItems(Textos);
    }
    FChaves = Chaves;
    Mostra();
  }
  QString Chave() const { return FChaves.value(currentIndex()); }

private:
  // Selects the line whose key equals the field's text. A null field, a missing field or a key
  // that is not in the list gives index -1 and a blank box; the stored value itself is left as it
  // is, so an unlisted key isn't lost by being shown.
  void Mostra()
  {
    const QScopedValueRollback setting(FSetting, true);
    TField* f = FLink.Field();
    setCurrentIndex(f && !f->IsNull() ? FChaves.indexOf(f->Text()) : -1);
  }
  // Stores the user's choice at once instead of waiting for the focus to leave, so that the
  // field's OnChange handler answers while the list is still in hand.
  void Escolhe()
  {
    if (FSetting)
      return;
    // The choice is remembered because entering edit state can make the link call Mostra, which
    // would select the old stored value again. It is put back below, before the record is updated.
    // When editing is refused, Mostra returns the box to the stored value.
    const int escolhido = currentIndex();
    if (!FLink.Edit()) {
      Mostra();
      return;
    }
    {
      const QScopedValueRollback setting(FSetting, true);
      setCurrentIndex(escolhido);
    }
    // The order matters: the link is marked as modified first, then the update runs OnUpdateData,
    // which reads the current index.
    FLink.Modified_();
    FLink.UpdateRecordNow();
    Mostra();  // a refused change (the management level) shows the value kept
  }
  TFieldDataLink FLink;
  QStringList FChaves;
  bool FSetting = false;
};

// One numeric box, with a range from 0 to Maximo. These boxes have no data link:
// CarregaCasasDecimais and GravaCasasDecimais move their values from and to the column.
struct TPfSpin {
  const char* Nome;
  const char* Rotulo;
  const char* Coluna;
  int Maximo;
};

// clang-format off
const TPfControle kPfGerais[] = {
    {"cCALENDARIO", "Calendário Padrão", "CODCALENDARIO", pfLista},
    {"cNOMETABMENSAGEM", "Nome da Tabela de Mensagens:", "NOMETABMENSAGEM", pfTexto},
    {"cTAXAMENSALJUROS", "Juros ao Mês (%):", "TAXAMENSALJUROS", pfTexto},
    {"cDIASCARENCIAJUROS", "Dias de Carência:", "DIASCARENCIAJUROS", pfTexto},
    {"cCAMPODESCCFO", "Descrição do Cliente/Fornecedor:", "CAMPODESCCFO", pfLista},
    {"cCAMPODESCFILIAL", "Descrição de Filiais:", "CAMPODESCFILIAL", pfLista},
    {"cCAMPODESCREPRES", "Descrição de Representates:", "CAMPODESCREPRES", pfLista},
    {"cCAMPODESCTRANSP", "Descrição de Transportadoras:", "CAMPODESCTRANSP", pfLista},
    {"cNOMETRANSPORTADORA", "Nome da Transportadora:", "NOMETRANSPORTADORA", pfTexto},
    {"QXSDBEdit1", "Máscara Cód. Transportadora", "MASCARATRANSP", pfTexto},
    {"DBCheckBox1", "Usar Cód. Incremental", "USARCODTRANSPPAUTO", pfCheck},
    {"cREMETENTEEMAIL", "Remetente Email:", "REMETENTEEMAIL", pfLista},
    {"cUSARELACNATMEN", "Vincular mensagens de Natureza ao Movto.", "USARELACNATMEN", pfCheck},
    {"cSELECNATUREZA", "Usar critério de seleção de Natureza do QX Tabro", "SELECNATUREZA", pfCheck},
    {"cSOBREPORVALCOMDEFAULT", "Buscar defaults de Cli/For e de Representante", "SOBREPORVALCOMDEFAULT", pfCheck},
    {"cPERMITEVIZUALTAB", "Permite visualização dos dados no Filtro por Usuário", "PERMITEVIZUALTAB", pfCheck},
    {"cDEFAULTCASASDECUND", "Buscar default de casas decimais para quantidade em Unidades", "DEFAULTCASASDECUND", pfCheck},
    {"cCONTABILIZAROFFLINE", "Contabilizar Off-Line", "CONTABILIZAROFFLINE", pfCheck},
    {"cUSARPARTIDADOBRADA", "Exportar Para Um Único Lançamento Contábil", "USARPARTIDADOBRADA", pfCheck},
    {"cUSARCONTRAPARTIDA", "Usar Contra-Partida", "USARCONTRAPARTIDA", pfCheck},
    {"cVERIFICARPARRATIUM", "Verificar regras de amarração", "VERIFICARPARRATIUM", pfCheck},
};
// The two operation dates have no label because CriaPaginas hides them; they stay bound, and
// gbxPeriodosExit still checks them.
const TPfControle kPfPeriodos[] = {
    {"dbedtdtInicioMov", "Movimentação De :", "DATAINICIOMOV", pfData},
    {"dbedtdtFimMov", "A :", "DATAFIMMOV", pfData},
    {"dbedtdtInicioOper", "", "DATAINICIOOPER", pfData},
    {"dbedtdtFimOper", "", "DATAFIMOPER", pfData},
};
// The order counts: CriaPaginas lays out the first five entries, then the default unit key, then
// the rest. An entry added among the first five shifts that cut, so the 5 used there must change
// with it.
const TPfControle kPfProduto[] = {
    {"dbEdtNomeProd", "&Nome da Tabela :", "NOMETABELAPROD", pfTexto},
    {"dbEdtMascProd", "&Máscara :", "MASCCODPROD", pfMascara},
    {"cMASCHIERARQPROD", "Opções para a Máscara:", "MASCHIERARQPROD", pfLista},
    {"cCAMPODESCPRD", "Descrição do Produto:", "CAMPODESCPRD", pfLista},
    {"cNAOALTERARCODIGOPRD", "Não modificar código do produto", "NAOALTERARCODIGOPRD", pfCheck},
    {"cUSACODREDUZPROD", "Código Reduzido", "USACODREDUZPROD", pfLista},
    {"dbEdtMascRedProd", "Máscara:", "MASCCODREDUZPROD", pfMascara},
    {"cCOPIARCODREDUZ", "Copiar para Código Principal", "COPIARCODREDUZ", pfCheck},
    {"dbChkCaracFis", "Características Físicas", "CADCARACFISPROD", pfCheck},
    {"dbChkDadosFiscais", "Dados Fiscais", "USADADOSFISCPROD", pfCheck},
    {"dbchkRelacProdForn", "Fornecedores", "USARELACPRODFORN", pfCheck},
    {"dbchkContaTrabalho", "Conta Trabalho", "USACONTATRABALHO", pfCheck},
    {"dbchkUsaNumDecPrd", "Casas Decimais Preço", "USANUMDECPROD", pfCheck},
    {"dbchkUSAPRDSIMILAR", "Produto Similar", "USAPRDSIMILAR", pfCheck},
    {"cUSAPRDCOMPOSTO", "Produto Composto", "USAPRDCOMPOSTO", pfCheck},
    {"cMASCARACODNCM", "Máscara: ", "MASCARACODNCM", pfMascara},
    {"cPERMITELOTENUMSERIE", "Permite Lote e Número de Série Simultaneamente", "PERMITELOTENUMSERIE", pfCheck},
    {"cNUMLOTEREPETIDO", "Permite Número de Lote Repetido", "NUMLOTEREPETIDO", pfCheck},
    {"cNUMEROLOTESEQ", "Gera Número de Lote Sequencial", "NUMEROLOTESEQ", pfCheck},
    {"cMASCARANUMLOTE", "Máscara", "MASCARANUMLOTE", pfMascara},
    {"cDESCPRDCOMLIMITE", "Descrição com Limitação de Tamanho", "DESCPRDCOMLIMITE", pfLista},
    {"cLIMITEDESCPRD", "Tamanho ", "LIMITEDESCPRD", pfTexto},
    {"cCODIGOAUXUNICOPRD", "Código Auxiliar único para produtos", "CODIGOAUXUNICOPRD", pfCheck},
    {"cUSACODIGOEAN", "Uso Códigos EAN", "USACODIGOEAN", pfLista},
};
const TPfControle kPfCustos[] = {
    {"dbchkEditarCustosNoCadastro", "Editar Custos no Cadastro", "EDITACUSTOS", pfCheck},
    {"dbchkCalculaCustoUnitOnLine", "Calcular Custo Unitário On-Line", "ALTCUSTOUNITPROD", pfCheck},
    {"dbchkCalculaCustoMedioOnLine", "Calcular Custo Médio On-Line", "ALTCUSTOMEDPROD", pfCheck},
    {"dbchkCalculaCustoRepOnLine", "Calcular Custo de Reposição On-Line", "ALTCUSTOREPPROD", pfCheck},
    {"dbchkCalculaCustoRepBOnLine", "Calcular Custo de Reposição B On-Line", "ALTCUSTOREPBPROD", pfCheck},
    {"dbchkConsisteSaldoServicos", "Consistir Saldo de Serviços", "CONSISTESLDSERVICOS", pfCheck},
    {"dbedtNomeCustoRep", "Reposição &A:", "NOMECUSTOREPOSICAO", pfTexto},
    {"dbedtNomeCustoRepB", "Reposição &B:", "NOMECUSTOREPOSICAOB", pfTexto},
    {"dbchkMANTERCMEDIOSESALDOZERO", "Manter custo médio ao zerar saldo físico", "MANTERCMEDIOSESALDOZERO", pfCheck},
    {"cZERARFINANCSEZERARFISICO", "Zerar o saldo financeiro se o saldo físico for zero", "ZERARFINANCSEZERARFISICO", pfCheck},
    {"dbChkUsarCustoPorProduto", "Utilizar Método de Cálculo do Custo Definido No Produto", "USARCALCULOCUSTOPRD", pfCheck},
    {"cCALCCUSTOMEDIOMENSAL", "Calcular Custo Médio mensal", "CALCCUSTOMEDIOMENSAL", pfCheck},
    {"cORDEMFICHAESTOQUE", "Ordem dos movimentos ao regerar Ficha Física-Financeira:", "ORDEMFICHAESTOQUE", pfLista},
};
// TABCLASSIFGRPPRD has no fixed choices in kPfListas; CarregaTabelasClassificacao fills it from
// the classification tables in use.
const TPfControle kPfOutros[] = {
    {"cTABCLASSIFGRPPRD", "Tabela de classificação utilizada para aplicar fornecedores a um grupo de produtos", "TABCLASSIFGRPPRD", pfLista},
    {"cCAMPOCOMPVISAOPRD", "Campo Complementar na Visão", "CAMPOCOMPVISAOPRD", pfCheck},
    {"cTIPORESPPRD", "Usa Funcionário responsável do produto", "TIPORESPPRD", pfCheck},
    {"cCOMPLULTNIVCODPRD", "Complementa o último nível do código do produto", "COMPLULTNIVCODPRD", pfCheck},
};
const TPfControle kPfTaxas[] = {
    {"dbedtTaxaDespFinanc1", "Dentro do Estado : ", "TAXADESPFINANC1", pfTexto},
    {"dbedtTaxaDespFinanc2", "Fora do Estado :", "TAXADESPFINANC2", pfTexto},
};
const TPfControle kPfDadosLivres[] = {
    {"cEDICAOPRDDATAEXTRA1", "Usar Data Opcional 1", "EDICAOPRDDATAEXTRA1", pfCheck},
    {"cNOMEPRDDATAEXTRA1", "Nome:", "NOMEPRDDATAEXTRA1", pfTexto},
    {"cEDICAOPRDDATAEXTRA2", "Usar Data Opcional 2", "EDICAOPRDDATAEXTRA2", pfCheck},
    {"cNOMEPRDDATAEXTRA2", "Nome:", "NOMEPRDDATAEXTRA2", pfTexto},
    {"cNOMECAMPOLIVRE1PRD", "Nome do Campo Livre 1", "NOMECAMPOLIVRE1PRD", pfTexto},
    {"cNOMECAMPOLIVRE2PRD", "Nome do Campo Livre 2", "NOMECAMPOLIVRE2PRD", pfTexto},
    {"cNOMECAMPOLIVRE3PRD", "Nome do Campo Livre 3", "NOMECAMPOLIVRE3PRD", pfTexto},
};
// CriaPaginas takes these entries one by one by position: 0 goes to the location page, 1 to the
// employee page, 2 to the manufacturer page and 3 to the payment condition page. Reordering them
// moves controls to other pages.
const TPfControle kPfRegistrosMais[] = {
    {"dbChkLocalUnico", "&Usar Local Único ", "USALOCALUNICO", pfCheck},
    {"cUSARELACVENDFILIAL", "Vincular Funcionário a Filial ", "USARELACVENDFILIAL", pfCheck},
    {"dbChkUsaTabFabric", "Usar Tabelas de Classificação", "USATABESTFABRIC", pfCheck},
    {"cFIXARDIABASEVENCIMENTO", "Fixar data inicial como base dos vencimentos no faturamento", "FIXARDIABASEVENCIMENTO", pfCheck},
};
// the stock sub-page
const TPfControle kPfEstoque[] = {
    {"ckcNivel", "Usar Módulo de Ressuprimento:", "CADNIVELESTPROD", pfCheckInvertido},
    {"cNIVELLOCINFO", "Nivel Gestão:", "NIVELLOCINFO", pfLista},
    {"cFECHAESTOQUEPORSALDO", "Fechamento do Estoque por Saldo", "FECHAESTOQUEPORSALDO", pfCheck},
    {"cDATAFECHAMENTOESTOQUE", "Geral:", "DATAFECHAMENTOESTOQUE", pfData},
};
// The first entry goes above the radio group of the original grid and the other two below it, so
// it must stay first.
const TPfControle kPfGrade[] = {
    {"cGRADENUMERADA2D", "Habilita Grade Numerada por Produto", "GRADENUMERADA2D", pfCheck},
    {"cNOMEGRADE", "Nome Grade:", "NOMEPRATELEIRA", pfTexto},
    {"cSEPARADOR", "Separador Código Barras", "SEPARADOR", pfTexto},
};
// USARESERVA is stored as "S" or "N", not as 1 or 0. The panel is hidden, but btnSalvarClick tests
// the stored value and can refuse to save because of it.
const TPfControle kPfReserva[] = {
    {"cUsaReserva", "Usar Reserva de Saldo Físico", "USARESERVA", pfCheckSN},
    {"cCODTMVSCRESERVA", "Reserva : Tipo Mov. para Solicitação Compras", "CODTMVSCRESERVA", pfLista},
};
// Cut into pages by position in CriaPaginas: 0-1 location, 2-5 employee and representative, 6-7
// manufacturer, 8 payment condition, 9-10 fiscal nature, 11 taxes. A new entry in the middle
// requires adjusting each cut that follows it.
const TPfControle kPfRegistros[] = {
    {"dbEdtNomeLocal", "&Nome da Tabela : ", "NOMELOCAL", pfTexto},
    {"dbEdtMascLocal", "&Máscara : ", "MASCLOCAL", pfMascara},
    {"dbEdtNomeFunc", "&Nome da Tabela :", "NOMEVENDEDOR", pfTexto},
    {"dbEdtMascFunc", "&Máscara :", "MASCVENDEDOR", pfMascara},
    {"dbEdtNomeRepres", "&Nome da Tabela :", "NOMETABREPRES", pfTexto},
    {"dbedtMascRepres", "&Máscara :", "MASCTABREPRES", pfMascara},
    {"dbEdtNomeFabric", "Nome da Tabela :", "NOMEFABRIC", pfTexto},
    {"dbEdtMascFabric", "Máscara  :", "MASCFABRIC", pfMascara},
    {"dbEdtNomeCond", "Nome da Tabela :", "NOMECONDPGTO", pfTexto},
    {"dbEdtNomeNat", "&Nome da Tabela :", "NOMENATUREZA", pfTexto},
    {"dbEdtMascNat", "&Máscara :", "MASCNATUREZA", pfMascara},
    {"dbEdtNomeTrib", "&Nome da Tabela : ", "NOMETRIBUTO", pfTexto},
};
// The index of an entry is used by CriaPaginas to place the box and to decide its behaviour:
// entries 0 to 8 start editing when they are left, entry 9 (MAXLINHASFILTROMOV) doesn't. Keep that
// split when adding an entry.
const TPfSpin kPfSpins[] = {
    {"dbspnQuant", "Quantidades", "NUMDECSALDO", 4},
    {"dbspnVal", "Valores", "NUMDECVALORES", 4},
    {"dbspnPeso", "Pesos", "NUMDECPESO", 4},
    {"dbspnTrib", "Tributos", "NUMDECTRIBUTOS", 4},
    {"dbspnCustos", "Custos", "NUMDECCUSTO", 4},
    {"dbspnTribMov", "Tributos por Movimento", "NUMMAXTRIBMOV", 12},
    {"dbspnTribItm", "Tributos por Item de Movimento", "NUMMAXTRIBITEM", 12},
    {"dbspnTribPrd", "Tributos por Produto", "NUMMAXTRIBPROD", 12},
    {"dbspnCond", "Número de Composição das Parcelas", "NUMMAXCONDPGTO", 5},
    {"dbspnMaxLinMov", "Nº Máximo de Linhas na Visão:", "MAXLINHASFILTROMOV", 999999999},
};
// clang-format on

QWidget* PfPagina(QTabWidget* Tabs, const char* Nome, const QString& Titulo)
{
  // The returned widget is the content of a scroll area, so the tab itself is two levels up: the
  // content's parent is the viewport and the viewport's parent is the area. That is why code that
  // asks for the tab index or visibility of such a page goes through
  // parentWidget()->parentWidget().
  auto* area = new QScrollArea;
  area->setWidgetResizable(true);
  auto* w = new QWidget;
  w->setObjectName(QString::fromLatin1(Nome));
  area->setWidget(w);
  Tabs->addTab(area, Titulo);
  return w;
}

// The label a form layout gives the control (nullptr when none).
QWidget* PfRotulo(QWidget* W)
{
  // Tries the parent's own layout first. Where the form layout is nested in another one, as on the
  // price page with its vertical layout, the parent's layout isn't a form layout, and the form
  // layouts below the parent are searched for the one that holds W.
  auto* l = W->parentWidget() ? qobject_cast<QFormLayout*>(W->parentWidget()->layout()) : nullptr;
  if (!l)
    for (QFormLayout* f : W->parentWidget()->findChildren<QFormLayout*>())
      if (f->indexOf(W) >= 0)
        l = f;
  return l ? l->labelForField(W) : nullptr;
}

// Keeps a control and its label in the same state, so that no label is left beside a hidden
// control. Visivel defaults to true, which means that a call giving just the enabled state also
// makes the control visible again.
void PfHabilita(QWidget* W, bool Habilitado, bool Visivel = true)
{
  for (QWidget* w : {W, PfRotulo(W)})
    if (w) {
      w->setEnabled(Habilitado);
      w->setVisible(Visivel);
    }
}

// A search key bound to a zPAR column.
TQXSLookupSearchKey* PfChave(QWidget* Pai, const char* Nome, TDataSource* Fonte, const char* Coluna, const char* Tabela,
                             const char* Chave, const char* Lista, const QString& NaoEncontrado)
{
  // Pai owns the key. Lista may name several fields separated by a semicolon, as in
  // "CODUND;DESCRICAO", while Chave is the field whose value goes to the column.
  auto* k = new TQXSLookupSearchKey(Pai);
  k->setObjectName(QString::fromLatin1(Nome));
  k->SetListTableName(QString::fromLatin1(Tabela));
  k->SetKeyField(QString::fromLatin1(Chave));
  k->SetListField(QString::fromLatin1(Lista));
  k->NotFoundMessage = NaoEncontrado;
  k->SetDataSource(Fonte);
  k->SetDataField(QString::fromLatin1(Coluna));
  return k;
}

// The focus given to W once the focus change under way is over.
void PfFocaDepois(QWidget* W)
{
  // Used from focus handlers, where setting the focus right away would mix with the change still
  // being delivered. The queued call runs when control is back in the event loop; since W is its
  // context object, Qt drops the call if W is destroyed first.
  QMetaObject::invokeMethod(
      W, [W] { W->setFocus(); }, Qt::QueuedConnection);
}

// Edit, insert and key-setting states all count as editing; a null dataset doesn't. Methods here
// test this before Edit, so that a row already being edited isn't put into edit state twice.
bool PfEditando(TDataSet* D) { return D && (D->State() == dsEdit || D->State() == dsInsert || D->State() == dsSetKey); }

}  // namespace

// Creates the dataset and the widgets without opening anything: the table name and filter come in
// FormCreate and the row in FormShow.
TfdParFat::TfdParFat(QWidget* Owner) : TfQXSChild(Owner)
{
  SetName(QStringLiteral("fdParFat"));
  SetCaption(QStringLiteral("Parâmetros Gerais "));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  FSinal = new TpcsSignalClient(this);
  TPar = new TQXSTable(this);
  TPar->SetName(QStringLiteral("TPar"));
  TPar->DatabaseName = DefaultDatabaseName;
  dsPar = new TQXSDataSource(this);
  dsPar->setObjectName(QStringLiteral("dsPar"));
  dsPar->SetDataSet(TPar);

  auto* raiz = new QVBoxLayout(this);
  pagctrlPar = new QTabWidget(this);
  pagctrlPar->setObjectName(QStringLiteral("pagctrlPar"));
  raiz->addWidget(pagctrlPar);
  auto* barra = new QHBoxLayout;
  barra->addStretch();
  const auto botao = [&](QPushButton*& B, const char* Nome, const QString& Texto) {
    B = new QPushButton(Texto, this);
    B->setObjectName(QString::fromLatin1(Nome));
    barra->addWidget(B);
  };
  botao(btnOk, "btnOk", QStringLiteral("&Ok"));
  botao(btnSalvar, "btnSalvar", QStringLiteral("&Salvar"));
  botao(btnCancelar, "btnCancelar", QStringLiteral("&Cancelar"));
  botao(btnAjuda, "btnAjuda", QStringLiteral("&Ajuda"));
  btnOk->setDefault(true);
  raiz->addLayout(barra);
  // Needs dsPar and pagctrlPar, which the controls are bound to and placed in. It also has to run
  // before the currentChanged connection below: adding the first tab already makes it current, and
  // pagctrlParChange would then run with the pages half built.
  CriaPaginas();
  resize(920, 660);

  connect(btnOk, &QPushButton::clicked, this, Guarded([this] { btnOkClick(); }));
  connect(btnSalvar, &QPushButton::clicked, this, Guarded([this] { btnSalvarClick(); }));
  connect(btnCancelar, &QPushButton::clicked, this, Guarded([this] { btnCancelarClick(); }));
  connect(btnAjuda, &QPushButton::clicked, this, Guarded([this] { FormHelp(0, HelpContext); }));
  connect(pagctrlPar, &QTabWidget::currentChanged, this, Guarded([this] { pagctrlParChange(); }));
}

TfdParFat::~TfdParFat()
{
  // Both connections hang on the application object, which outlives the form. They are cut first,
  // so that a focus change caused by the destruction of the child widgets doesn't reach handlers
  // that use this form's members.
  disconnect(FFocoPeriodos);
  disconnect(FFocoMascaras);
  if (fdParFat == this)
    fdParFat = nullptr;
}

// Builds the pages in tab order with three local helpers: pagina makes a scrolling page with a
// form layout, controles walks a range of control entries, and spin makes one numeric box. Check
// boxes are not indexed by column; they are found by object name through findChild, so their
// connections must come after the controles call that creates them, and renaming an entry breaks
// the lookups that use its name.
void TfdParFat::CriaPaginas()
{
  const auto pagina = [this](QWidget*& P, const char* Nome, const QString& Titulo) {
    P = PfPagina(pagctrlPar, Nome, Titulo);
    return new QFormLayout(P);
  };
  // Handles the half-open range from C to Fim. Checks take a whole row and continue; lists and
  // edits get a label and are put in FListas or FEdits under their column, where Lista and Edit
  // find them later. Those two convert the name they are given to upper case, so the columns in
  // the tables must be written in upper case.
  const auto controles = [this](QWidget* Pai, QFormLayout* L, const TPfControle* C, const TPfControle* Fim) {
    for (; C != Fim; ++C) {
      const QString coluna = QString::fromLatin1(C->Coluna);
      if (C->Tipo == pfCheck || C->Tipo == pfCheckSN || C->Tipo == pfCheckInvertido) {
        auto* c = new TQXSDBCheckBox(Pai);
        c->setObjectName(QString::fromLatin1(C->Nome));
        // the resupply switch stores 0 when checked
        c->ValueChecked = C->Tipo == pfCheck     ? QStringLiteral("1")
                          : C->Tipo == pfCheckSN ? QStringLiteral("S")
                                                 : QStringLiteral("0");
        c->ValueUnchecked = C->Tipo == pfCheck     ? QStringLiteral("0")
                            : C->Tipo == pfCheckSN ? QStringLiteral("N")
                                                   : QStringLiteral("1");
        c->SetCaption(QString::fromUtf8(C->Rotulo));
        c->SetDataSource(dsPar);
        c->SetDataField(coluna);
        L->addRow(c);
        continue;
      }
      if (C->Tipo == pfLista) {
        auto* c = new TPfComboLista(Pai);
        c->setObjectName(QString::fromLatin1(C->Nome));
        QStringList chaves, textos;
        // An item goes to the keys while both lists have the same size, otherwise to the texts.
        // For "N", "Nome", "F", "Nome Fantasia" the sizes go 0/0, 1/0, 1/1, 2/1, giving keys N, F
        // and texts Nome, Nome Fantasia. A column without an entry, such as CODCALENDARIO, leaves
        // both lists empty here and gets its choices from the database when the form is shown.
        for (const TPfLista& li : kPfListas)
          if (coluna == QLatin1String(li.Coluna) ||
              (coluna.startsWith(QLatin1String("LIMNEG")) && QLatin1String(li.Coluna) == QLatin1String("LIMNEG")))
            for (const char* item : li.Itens)
              (chaves.size() == textos.size() ? chaves : textos) << QString::fromUtf8(item);
        // The link gets its source and column before SetItens, which ends by showing the field's
        // value.
        c->Link()->SetDataSource(dsPar);
        c->Link()->SetFieldName(coluna);
        c->SetItens(chaves, textos);
        L->addRow(QString::fromUtf8(C->Rotulo), c);
        FListas.insert(coluna, c);
        continue;
      }
      TQXSDBLineEdit* e = nullptr;
      if (C->Tipo == pfData) {
        auto* d = new TQXSDBEditDate(Pai);
        d->SetDataSource(dsPar);
        d->SetDataField(coluna);
        e = d;
      } else if (C->Tipo == pfMascara) {
        auto* m = new TPfEditMascara(Pai);
        // These masks are refused when blank. The masks of the five classification tables are not
        // in the list, because whether they may be blank depends on the table being in use; the
        // focus handler on the classification page checks that.
        m->RecusaNula =
            QStringList{QStringLiteral("MASCLOCAL"),  QStringLiteral("MASCVENDEDOR"), QStringLiteral("MASCTABREPRES"),
                        QStringLiteral("MASCFABRIC"), QStringLiteral("MASCNATUREZA"), QStringLiteral("MASCODTIPOAPL")}
                .contains(coluna);
        e = m;
      } else
        e = new TQXSDBEdit(Pai);
      e->setObjectName(QString::fromLatin1(C->Nome));
      // The date edit was bound above through its own type. The other kinds are TQXSDBEdit or
      // derived from it, which is what makes the static casts valid.
      if (C->Tipo != pfData) {
        static_cast<TQXSDBEdit*>(e)->SetDataSource(dsPar);
        static_cast<TQXSDBEdit*>(e)->SetDataField(coluna);
      }
      L->addRow(QString::fromUtf8(C->Rotulo), e);
      FEdits.insert(coluna, e);
    }
  };
  const auto spin = [this](QWidget* Pai, QFormLayout* L, int I) {
    const TPfSpin& s = kPfSpins[I];
    auto* sp = new QSpinBox(Pai);
    sp->setObjectName(QString::fromLatin1(s.Nome));
    sp->setRange(0, s.Maximo);
    L->addRow(QString::fromUtf8(s.Rotulo), sp);
    // FSpins and FSpinColunas grow together, so position i in both refers to the same box. That
    // position follows the order of the spin calls, not of kPfSpins: the box of entry 8 is created
    // before those of 5, 6 and 7. Loops over the boxes must take the column from FSpinColunas.
    FSpins << sp;
    FSpinColunas << QString::fromLatin1(s.Coluna);
    // The value is not written here; the edit state just makes the row count as pending. A change
    // in the box of entry 9 is noticed by Pendente, which compares the boxes with their columns.
    if (I < 9)  // leaving one of these puts the row into edit state
      connect(sp, &QSpinBox::editingFinished, this, Guarded([this] {
                if (!FSomenteLeitura && TPar->Active() && !PfEditando(TPar))
                  TPar->Edit();
              }));
    return sp;
  };

  QFormLayout* l = pagina(tabshtGerais, "tabshtGerais", QStringLiteral("&Gerais"));
  auto* dec = new QGroupBox(QStringLiteral("Casas &Decimais"), tabshtGerais);
  auto* dl = new QFormLayout(dec);
  dbspnQuant = spin(dec, dl, 0);
  dbspnVal = spin(dec, dl, 1);
  dbspnPeso = spin(dec, dl, 2);
  dbspnTrib = spin(dec, dl, 3);
  dbspnCustos = spin(dec, dl, 4);
  l->addRow(dec);
  gbxPeriodos = new QGroupBox(QStringLiteral("&Períodos"), tabshtGerais);
  gbxPeriodos->setObjectName(QStringLiteral("gbxPeriodos"));
  auto* perl = new QFormLayout(gbxPeriodos);
  controles(gbxPeriodos, perl, std::begin(kPfPeriodos), std::end(kPfPeriodos));
  for (const char* c : {"DATAINICIOOPER", "DATAFIMOPER"})  // bound, not shown
    PfHabilita(Edit(QString::fromLatin1(c)), true, false);
  l->addRow(gbxPeriodos);
  auto* calculo = new TQXSDBRadioGroup(tabshtGerais);
  calculo->setObjectName(QStringLiteral("dbrgrpCalculoFin"));
  calculo->setTitle(QStringLiteral("&Cálculo Financeiro"));
  calculo->Values = {QStringLiteral("A"), QStringLiteral("T")};
  calculo->SetDataSource(dsPar);
  calculo->SetDataField(QStringLiteral("ARREDOUTRUNCA"));
  calculo->SetItems({QStringLiteral("&Arredonda"), QStringLiteral("&Trunca")});
  l->addRow(calculo);
  lUltimaDataLiberacao = new QLabel(QStringLiteral("Data Última Liberação:"), tabshtGerais);
  lUltimaDataLiberacao->setObjectName(QStringLiteral("lUltimaDataLiberacao"));
  lUltimaDataLiberacao->setVisible(false);
  l->addRow(lUltimaDataLiberacao);
  // Validates the periods when the focus leaves the group as a whole. Going from the start date to
  // the end date stays inside and does nothing; going to another group, or to no widget at all
  // (Novo null), runs gbxPeriodosExit. A closed table is skipped, as there are no dates to read.
  FFocoPeriodos = connect(qApp, &QApplication::focusChanged, this, Guarded([this](QWidget* Antigo, QWidget* Novo) {
                            if (Antigo && gbxPeriodos->isAncestorOf(Antigo) &&
                                !(Novo && gbxPeriodos->isAncestorOf(Novo)) && TPar->Active())
                              gbxPeriodosExit();
                          }));
  controles(tabshtGerais, l, std::begin(kPfGerais), std::end(kPfGerais));
  // the suite's modules the company works integrated with
  gbxIntegracoes = new QGroupBox(QStringLiteral("&Integrações"), tabshtGerais);
  gbxIntegracoes->setObjectName(QStringLiteral("gbxIntegracoes"));
  auto* igl = new QGridLayout(gbxIntegracoes);
  const char* const integracoes[][2] = {
      {"INTEGRADOQXPECUNO", "Financeiro"},         {"INTEGRADOQXRATIUM", "Contabilidade"},
      {"INTEGRADOQXTABRO", "Livros Fiscais"},      {"INTEGRADOQXFABRIX", "Produção"},
      {"INTEGRADOQXOPILAN", "Folha de Pagamento"}, {"INTEGRADOQXSANIO", "Recursos Humanos"},
      {"INTEGRADOQXTERRO", "Projetos e Obras"},    {"INTEGRADOQXREPARANA", "Manutenção"},
      {"INTEGRADOQXHAVRO", "Patrimônio"}};
  // The object name is the letter c followed by the column. The grid has three boxes per row: i =
  // 4 falls in row 1, column 1, and the nine entries fill three rows.
  for (int i = 0; i < int(std::size(integracoes)); ++i) {
    auto* c = new TQXSDBCheckBox(gbxIntegracoes);
    c->setObjectName(QStringLiteral("c") + QLatin1String(integracoes[i][0]));
    c->ValueChecked = QStringLiteral("1");
    c->ValueUnchecked = QStringLiteral("0");
    c->SetCaption(QString::fromUtf8(integracoes[i][1]));
    c->SetDataSource(dsPar);
    c->SetDataField(QString::fromLatin1(integracoes[i][0]));
    igl->addWidget(c, i / 3, i % 3);
  }
  l->addRow(gbxIntegracoes);
  gbxTaxasFinanceiras = new QGroupBox(QStringLiteral("&Taxas Financeiras ( % )"), tabshtGerais);
  gbxTaxasFinanceiras->setObjectName(QStringLiteral("gbxTaxasFinanceiras"));
  auto* txl = new QFormLayout(gbxTaxasFinanceiras);
  controles(gbxTaxasFinanceiras, txl, std::begin(kPfTaxas), std::end(kPfTaxas));
  l->addRow(gbxTaxasFinanceiras);
  // The group is switched off and hidden as a whole; its two rates stay bound to the row, so their
  // stored values are kept.
  gbxTaxasFinanceiras->setEnabled(false);
  gbxTaxasFinanceiras->setVisible(false);

  // This page is added without a scroll area, so the widget is the tab itself. The numbering and
  // movement pages are made the same way, and pagctrlParChange allows for both forms.
  tabshtProduto = new QWidget;
  tabshtProduto->setObjectName(QStringLiteral("tabshtProduto"));
  pagctrlPar->addTab(tabshtProduto, QStringLiteral("&Produto"));
  auto* pl = new QVBoxLayout(tabshtProduto);
  pagctrlProduto = new QTabWidget(tabshtProduto);
  pagctrlProduto->setObjectName(QStringLiteral("pagctrlProduto"));
  pl->addWidget(pagctrlProduto);
  QWidget* prdGerais = PfPagina(pagctrlProduto, "tbsPrdGerais", QStringLiteral("Gerais"));
  auto* pgl = new QFormLayout(prdGerais);
  controles(prdGerais, pgl, std::begin(kPfProduto), std::begin(kPfProduto) + 5);
  dblkcmbUnd = PfChave(prdGerais, "dblkcmbUnd", dsPar, "CODUNIDADEPROD", "TUND", "CODUND", "CODUND;DESCRICAO",
                       QStringLiteral("Registro nao existente"));
  pgl->addRow(QStringLiteral("Unidade padrão:"), dblkcmbUnd);
  controles(prdGerais, pgl, std::begin(kPfProduto) + 5, std::end(kPfProduto));
  // This box holds the counter of GAUTOINC, not a zPAR column. It stays out of FSpins and is read
  // in FormCreate and written in GravaParametros.
  SpinCodReduz = new QSpinBox(prdGerais);
  SpinCodReduz->setObjectName(QStringLiteral("SpinCodReduz"));
  SpinCodReduz->setRange(0, 999999999);
  pgl->addRow(QStringLiteral("Sequencial atual:"), SpinCodReduz);
  QWidget* precos = PfPagina(pagctrlProduto, "tbsPrecos", QStringLiteral("Preços"));
  auto* prl0 = new QVBoxLayout(precos);
  for (int n = 1; n <= 5; ++n) {
    // The first box is spelled dbChkPreco1 and the others dbchkPreco2 to dbchkPreco5.
    // HabilitaPreco builds the same two spellings to find them, so both places must change
    // together. The byte arrays live to the end of the loop body, which covers the control entries
    // that point into them.
    const QByteArray nome = (n == 1 ? QStringLiteral("dbChkPreco1") : QStringLiteral("dbchkPreco%1").arg(n)).toLatin1();
    const QByteArray rot = QStringLiteral("Usar Preço &%1").arg(n).toUtf8();
    const QByteArray col = QStringLiteral("USAPRECOPROD%1").arg(n).toLatin1();
    const QByteArray cNome = QStringLiteral("NOMEDOPRECOPROD%1").arg(n).toLatin1();
    const QByteArray cMoeda = QStringLiteral("CODMOEPRECOPROD%1").arg(n).toLatin1();
    const QByteArray eNome = QStringLiteral("dbedtNomePreco%1").arg(n).toLatin1();
    const QByteArray eMoeda = QStringLiteral("dblkcmbMoedaPreco%1").arg(n).toLatin1();
    auto* fl = new QFormLayout;
    const TPfControle uso[] = {{nome.constData(), rot.constData(), col.constData(), pfCheck}};
    controles(precos, fl, std::begin(uso), std::end(uso));
    prl0->addLayout(fl);
    auto* g = new QGroupBox(precos);
    g->setObjectName(QStringLiteral("gbxPreco%1").arg(n));
    auto* gl = new QFormLayout(g);
    const TPfControle dados[] = {{eNome.constData(), "Nome  :", cNome.constData(), pfTexto},
                                 {eMoeda.constData(), "Moeda Padrão :", cMoeda.constData(), pfLista}};
    controles(g, gl, std::begin(dados), std::end(dados));
    prl0->addWidget(g);
    auto* c = findChild<QCheckBox*>(QString::fromLatin1(nome));
    connect(c, &QCheckBox::clicked, this, Guarded([this, n] { HabilitaPreco(n); }));
  }
  prl0->addStretch();
  QWidget* custos = PfPagina(pagctrlProduto, "tbsCustos", QStringLiteral("Custos"));
  tbsCustos = custos;
  auto* cul = new QFormLayout(custos);
  controles(custos, cul, std::begin(kPfCustos), std::end(kPfCustos));
  QWidget* sld = PfPagina(pagctrlProduto, "tbsSaldos", QStringLiteral("Saldos"));
  tbsSaldos = sld;
  auto* sll = new QVBoxLayout(sld);
  const char* const fixos[] = {"1)  Saldo de Balanço", "2)  Saldo Atual", "3)  Pedidos a Fornecedores",
                               "4)  Pedidos de Clientes"};
  // Balances 1 to 4 have fixed titles. Balances 5 to 10 are numbered and get a name edit on top,
  // bound to NOMESALDOnPROD. All ten get the four limit lists.
  for (int n = 1; n <= 10; ++n) {
    auto* g = new QGroupBox(n <= 4 ? QString::fromUtf8(fixos[n - 1]) : QStringLiteral("%1)").arg(n), sld);
    g->setObjectName(QStringLiteral("gbxSaldo%1").arg(n));
    auto* gl = new QFormLayout(g);
    // Keeps the generated names and columns alive, in pairs, until controles has run. For balance
    // 7 it holds ten texts: the name pair first, then four limit pairs such as dbcmbMenorQueZero7
    // and LIMNEGSALDO7.
    QList<QByteArray> textos;
    if (n > 4)
      textos << QStringLiteral("dbedtNomeSaldo%1").arg(n).toLatin1()
             << QStringLiteral("NOMESALDO%1PROD").arg(n).toLatin1();
    const char* const limites[][3] = {{"dbcmbMenorQueZero", "Saldo menor que   zero", "LIMNEGSALDO"},
                                      {"dbcmbMenorQuePPed", "Saldo menor que Ponto de Pedido", "LIMNEGESTSEGSALDO"},
                                      {"dbcmbMenorQueEMin", "Saldo menor que Estoque Mínimo", "LIMNEGESTMINSALDO"},
                                      {"dbcmbMaiorQueEMax", "Saldo maior que Estoque Máximo", "LIMNEGESTMAXSALDO"}};
    for (const auto& li : limites)
      textos << QStringLiteral("%1%2").arg(QLatin1String(li[0])).arg(n).toLatin1()
             << QStringLiteral("%1%2").arg(QLatin1String(li[2])).arg(n).toLatin1();
    QList<TPfControle> cs;
    // Position of the next pair in textos. It starts at 0 for balances 1 to 4 and moves to 2 for
    // the others, past the name pair, so the limits are read from 0/1 to 6/7 or from 2/3 to 8/9.
    int i = 0;
    if (n > 4)
      cs << TPfControle{textos[0].constData(), "Nome:", textos[1].constData(), pfTexto}, i = 2;
    for (const auto& li : limites) {
      cs << TPfControle{textos[i].constData(), li[1], textos[i + 1].constData(), pfLista};
      i += 2;
    }
    controles(g, gl, cs.constData(), cs.constData() + cs.size());
    sll->addWidget(g);
  }
  tbsEscrituracaoFiscal = PfPagina(pagctrlProduto, "tbsEscrituracaoFiscal", QStringLiteral("Escrituração Fiscal"));
  auto* efl = new QFormLayout(tbsEscrituracaoFiscal);
  // Its filter by company and its product mask are set later, in MostraIntegracoes, because they
  // depend on the parameters loaded when the form is shown.
  cIdPrdFrete = PfChave(tbsEscrituracaoFiscal, "cIdPrdFrete", dsPar, "IDPRDFRETE", "TPRD", "IDPRD",
                        "CODIGOPRD;NOMEFANTASIA", QStringLiteral("Produto não cadastrado ou inativo"));
  efl->addRow(QStringLiteral("Produto doTipo Frete :"), cIdPrdFrete);
  QWidget* livres = PfPagina(pagctrlProduto, "tbsDadosLivres", QStringLiteral("Dados livres/opcionais"));
  auto* lvl = new QFormLayout(livres);
  controles(livres, lvl, std::begin(kPfDadosLivres), std::end(kPfDadosLivres));
  for (int n = 1; n <= 2; ++n)
    connect(findChild<QCheckBox*>(QStringLiteral("cEDICAOPRDDATAEXTRA%1").arg(n)), &QCheckBox::clicked, this,
            Guarded(
                [this, n](bool Marcado) { PfHabilita(Edit(QStringLiteral("NOMEPRDDATAEXTRA%1").arg(n)), Marcado); }));
  QWidget* est = PfPagina(pagctrlProduto, "tbsEstoque", QStringLiteral("Estoque"));
  tbsEstoque = est;
  auto* el = new QFormLayout(est);
  controles(est, el, std::begin(kPfEstoque), std::end(kPfEstoque));
  auto* saldos = new QGroupBox(QStringLiteral("Data Fechamento Estoque"), est);
  saldos->setObjectName(QStringLiteral("gbDatasSaldo"));
  auto* sdl = new QFormLayout(saldos);
  for (int n = 1; n <= 10; ++n) {
    const QByteArray nome = QStringLiteral("cDATAFECHAMENTOESTOQUE%1").arg(n).toLatin1();
    const QByteArray rot = QStringLiteral("Saldo %1:").arg(n).toUtf8();
    const QByteArray col = QStringLiteral("DATAFECHAMENTOESTOQUE%1").arg(n).toLatin1();
    const TPfControle d[] = {{nome.constData(), rot.constData(), col.constData(), pfData}};
    controles(saldos, sdl, std::begin(d), std::end(d));
  }
  el->addRow(saldos);
  auto* grade = new QGroupBox(QStringLiteral(" Grade Numerada "), est);
  grade->setObjectName(QStringLiteral("gbGradeNumerada"));
  auto* gdl = new QFormLayout(grade);
  controles(grade, gdl, std::begin(kPfGrade), std::begin(kPfGrade) + 1);
  cUSAGRDNUMERADA = new TQXSDBRadioGroup(grade);
  cUSAGRDNUMERADA->setObjectName(QStringLiteral("cUSAGRDNUMERADA"));
  cUSAGRDNUMERADA->setTitle(QStringLiteral(" Grade Numerada (Original) "));
  cUSAGRDNUMERADA->Values = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
  cUSAGRDNUMERADA->SetDataSource(dsPar);
  cUSAGRDNUMERADA->SetDataField(QStringLiteral("USAGRDNUMERADA"));
  cUSAGRDNUMERADA->SetItems({QStringLiteral("Não Utilizar"), QStringLiteral("Utilizar com controle de estoque"),
                             QStringLiteral("Utilizar sem controle de estoque")});
  gdl->addRow(cUSAGRDNUMERADA);
  controles(grade, gdl, std::begin(kPfGrade) + 1, std::end(kPfGrade));
  el->addRow(grade);
  auto* reserva = new QWidget(est);  // kept hidden: only the stored value is used
  reserva->setObjectName(QStringLiteral("pnlReserva"));
  auto* rl = new QFormLayout(reserva);
  controles(reserva, rl, std::begin(kPfReserva), std::end(kPfReserva));
  reserva->setVisible(false);
  el->addRow(reserva);
  // Opening the stock tab evaluates the grid again, because the answer depends on the product code
  // mask, which can have been edited on the first product tab since then.
  connect(pagctrlProduto, &QTabWidget::currentChanged, this, Guarded([this] {
            if (pagctrlProduto->currentWidget() == tbsEstoque->parentWidget()->parentWidget())
              HabilitaGradeNumerada();
          }));
  // a single entry and a counter-entry are never both set
  const auto exclusivos = [this](const char* Clicado, const char* Outro, const char* ColunaOutro) {
    // Checking one box disables the other and sets its column to 0; unchecking it enables the
    // other again without restoring a value. The connection listens to clicks, so a value shown
    // from the row doesn't trigger it.
    connect(findChild<QCheckBox*>(QString::fromLatin1(Clicado)), &QCheckBox::clicked, this,
            Guarded([this, Outro, ColunaOutro](bool Marcado) {
              findChild<QCheckBox*>(QString::fromLatin1(Outro))->setEnabled(!Marcado);
              // The other column can be assigned only while the row is being edited.
              if (Marcado && PfEditando(TPar))
                Campo(QString::fromLatin1(ColunaOutro))->SetAsInteger(0);
            }));
  };
  // Both directions are connected, so whichever box is checked last wins over the other.
  exclusivos("cUSARPARTIDADOBRADA", "cUSARCONTRAPARTIDA", "USARCONTRAPARTIDA");
  exclusivos("cUSARCONTRAPARTIDA", "cUSARPARTIDADOBRADA", "USARPARTIDADOBRADA");
  connect(findChild<QCheckBox*>(QStringLiteral("cNUMEROLOTESEQ")), &QCheckBox::clicked, this,
          Guarded([this] { HabilitaLoteSequencial(); }));
  connect(findChild<QCheckBox*>(QStringLiteral("cGRADENUMERADA2D")), &QCheckBox::clicked, this,
          Guarded([this] { cGRADENUMERADA2DClick(); }));
  connect(findChild<QCheckBox*>(QStringLiteral("cFECHAESTOQUEPORSALDO")), &QCheckBox::clicked, this,
          Guarded([this] { HabilitaDatasFechamento(); }));
  connect(findChild<QCheckBox*>(QStringLiteral("ckcNivel")), &QCheckBox::clicked, this,
          Guarded([this](bool Marcado) { PfHabilita(Lista(QStringLiteral("NIVELLOCINFO")), Marcado); }));
  QWidget* outros = PfPagina(pagctrlProduto, "tbsOutrosDados", QStringLiteral("Outros Dados"));
  auto* ol = new QVBoxLayout(outros);
  grpboxTipoHist = new QGroupBox(QStringLiteral("Tipo Histórico"), outros);
  grpboxTipoHist->setObjectName(QStringLiteral("grpboxTipoHist"));
  auto* hl = new QVBoxLayout(grpboxTipoHist);
  radCurto = new QRadioButton(QStringLiteral("Histórico Curto (até 255 caracteres)"), grpboxTipoHist);
  radCurto->setObjectName(QStringLiteral("radCurto"));
  radLongo = new QRadioButton(QStringLiteral("Histórico Longo"), grpboxTipoHist);
  radLongo->setObjectName(QStringLiteral("radLongo"));
  hl->addWidget(radCurto);
  hl->addWidget(radLongo);
  ol->addWidget(grpboxTipoHist);
  auto* oul = new QFormLayout;
  controles(outros, oul, std::begin(kPfOutros), std::end(kPfOutros));
  ol->addLayout(oul);
  // The page is created last, at position 7, and moved to position 4, right after the balances.
  // The tab widget moves the page along with the tab. Code that needs a product tab finds it with
  // indexOf, so it doesn't depend on these positions; only the first page is addressed by number.
  pagctrlProduto->tabBar()->moveTab(pagctrlProduto->indexOf(outros->parentWidget()->parentWidget()), 4);
  ol->addStretch();
  // The clicked signal isn't sent by setChecked. The two handlers can therefore put the selection
  // back after a refusal without calling each other.
  connect(radCurto, &QRadioButton::clicked, this, Guarded([this] { radCurtoClick(); }));
  connect(radLongo, &QRadioButton::clicked, this, Guarded([this] { radLongoClick(); }));

  // Start of the register entries; the pages below take them as ranges, r + 2 to r + 6 being
  // entries 2, 3, 4 and 5.
  const TPfControle* r = kPfRegistros;
  l = pagina(tabshtLocal, "tabshtLocal", QStringLiteral("&Local"));
  controles(tabshtLocal, l, r, r + 2);
  controles(tabshtLocal, l, kPfRegistrosMais, kPfRegistrosMais + 1);
  l = pagina(tabshtFuncionario, "tabshtFuncionario", QStringLiteral("Funcionário/&Representante"));
  controles(tabshtFuncionario, l, r + 2, r + 6);
  controles(tabshtFuncionario, l, kPfRegistrosMais + 1, kPfRegistrosMais + 2);
  l = pagina(tabshtFabricante, "tabshtFabricante", QStringLiteral("&Fabricante"));
  controles(tabshtFabricante, l, r + 6, r + 8);
  controles(tabshtFabricante, l, kPfRegistrosMais + 2, kPfRegistrosMais + 3);
  l = pagina(tabshtCondPagto, "tabshtCondPagto", QStringLiteral("C&ondição de Pagamento"));
  controles(tabshtCondPagto, l, r + 8, r + 9);
  dbspnCond = spin(tabshtCondPagto, l, 8);
  auto* faturaMes = new TQXSDBRadioGroup(tabshtCondPagto);
  faturaMes->setObjectName(QStringLiteral("cCPGFATURAPROXIMOMES"));
  faturaMes->setTitle(QStringLiteral("Quando ultrapassar último dia do mês"));
  faturaMes->Values = {QStringLiteral("0"), QStringLiteral("1")};
  faturaMes->SetDataSource(dsPar);
  faturaMes->SetDataField(QStringLiteral("CPGFATURAPROXIMOMES"));
  faturaMes->SetItems({QStringLiteral("Faturar com data do último dia do mês corrente"),
                       QStringLiteral("Faturar com data do próximo mês")});
  l->addRow(faturaMes);
  controles(tabshtCondPagto, l, kPfRegistrosMais + 3, kPfRegistrosMais + 4);
  l = pagina(tabshtNatureza, "tabshtNatureza", QStringLiteral("&Natureza Fiscal"));
  controles(tabshtNatureza, l, r + 9, r + 11);
  l = pagina(tabshtTributos, "tabshtTributos", QStringLiteral("&Tributos"));
  controles(tabshtTributos, l, r + 11, r + 12);
  dbspnTribMov = spin(tabshtTributos, l, 5);
  dbspnTribItm = spin(tabshtTributos, l, 6);
  dbspnTribPrd = spin(tabshtTributos, l, 7);

  // numbering
  tabshtNumeracao = new QWidget;
  tabshtNumeracao->setObjectName(QStringLiteral("tabshtNumeracao"));
  // The grids on this page stay empty until the tab is first opened, when pagctrlParChange loads
  // the numbering.
  pagctrlPar->addTab(tabshtNumeracao, QStringLiteral("Lançamentos"));
  auto* nl = new QHBoxLayout(tabshtNumeracao);
  auto* princ = new QGroupBox(QStringLiteral("Numeração Principal"), tabshtNumeracao);
  auto* prl = new QVBoxLayout(princ);
  grdSerie = new QTableWidget(0, 2, princ);
  grdSerie->setObjectName(QStringLiteral("grdSerie"));
  grdSerie->setHorizontalHeaderLabels({QStringLiteral("Séries"), QStringLiteral("Descrição")});
  grdSerie->horizontalHeader()->setStretchLastSection(true);
  grdSerie->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdSerie->setSelectionMode(QAbstractItemView::SingleSelection);
  prl->addWidget(grdSerie);
  auto* bl = new QHBoxLayout;
  btnNumeraGeral = new QToolButton(princ);
  btnNumeraGeral->setObjectName(QStringLiteral("btnNumeraGeral"));
  btnNumeraGeral->setText(QStringLiteral("Numeração Geral"));
  btnNumeraFilial = new QToolButton(princ);
  btnNumeraFilial->setObjectName(QStringLiteral("btnNumeraFilial"));
  btnNumeraFilial->setText(QStringLiteral("Numeração Por Filial"));
  // Auto-exclusive buttons with the same parent behave like radio buttons: checking one unchecks
  // the other, so the view is either general or by branch.
  for (QToolButton* b : {btnNumeraGeral, btnNumeraFilial}) {
    b->setCheckable(true);
    b->setAutoExclusive(true);
    bl->addWidget(b);
  }
  btnNumeraGeral->setChecked(true);
  prl->addLayout(bl);
  lblSerie = new QLabel(princ);
  lblSerie->setObjectName(QStringLiteral("lblSerie"));
  prl->addWidget(lblSerie);
  grdNumera = new QTableWidget(0, 2, princ);
  grdNumera->setObjectName(QStringLiteral("grdNumera"));
  grdNumera->setHorizontalHeaderLabels({QStringLiteral("Filial"), QStringLiteral("Número")});
  grdNumera->horizontalHeader()->setStretchLastSection(true);
  prl->addWidget(grdNumera);
  nl->addWidget(princ, 3);
  auto* seg = new QGroupBox(QStringLiteral("2o. Número Sequencial"), tabshtNumeracao);
  auto* sl = new QFormLayout(seg);
  dbEdtSegNumGeral = new QLineEdit(seg);
  dbEdtSegNumGeral->setObjectName(QStringLiteral("dbEdtSegNumGeral"));
  sl->addRow(QStringLiteral("Segundo Número Geral :"), dbEdtSegNumGeral);
  cbFilial = new QComboBox(seg);
  cbFilial->setObjectName(QStringLiteral("cbFilial"));
  sl->addRow(QStringLiteral("Segundo Número Geral Por Filial :"), cbFilial);
  dbgSegNumSeq = new QTableWidget(0, 2, seg);
  dbgSegNumSeq->setObjectName(QStringLiteral("dbgSegNumSeq"));
  dbgSegNumSeq->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Valor")});
  sl->addRow(dbgSegNumSeq);
  nl->addWidget(seg, 2);

  grdSerie->installEventFilter(this);
  auto* alteraDescricao = new QAction(QStringLiteral("Alterar descrição da série corrente"), grdSerie);
  alteraDescricao->setObjectName(QStringLiteral("mnuAlteraDescricaoSerie"));
  grdSerie->addAction(alteraDescricao);
  grdSerie->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(alteraDescricao, &QAction::triggered, this, Guarded([this] { AlteraDescricaoSerie(); }));
  // Takes edits typed into the series grid. FSetting is on while the program fills a grid, and
  // those changes must not be taken for typing. Rows match FSeriesNum by position: with three
  // series, rows 0 to 2 are existing ones and row 3 is the line for a new one.
  connect(grdSerie, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* I) {
            if (FSetting || !I)
              return;
            const int linha = I->row();
            if (linha >= FSeriesNum.size()) {  // the new row
              if (I->column() != 0)
                return;
              // A description typed first in the new line is left in its cell, and is collected
              // here once the series code in column 0 is entered. When IncluiSerie refuses the
              // series, MostraSeries redraws the grid from FSeriesNum, which removes the typed
              // line.
              const QString descricao = grdSerie->item(linha, 1) ? grdSerie->item(linha, 1)->text() : QString();
              if (!IncluiSerie(I->text(), descricao))
                MostraSeries();
              return;
            }
            // A series still marked Nova keeps DescricaoAlterada off, since it is pending as a new
            // entry already; a stored one is marked, and NumeracaoPendente sees it.
            if (I->column() == 1 && I->text() != FSeriesNum[linha].Descricao) {
              FSeriesNum[linha].Descricao = I->text();
              FSeriesNum[linha].DescricaoAlterada = !FSeriesNum[linha].Nova;
            }
          }));
  connect(grdSerie, &QTableWidget::currentCellChanged, this, Guarded([this] { MostraContadores(); }));
  connect(btnNumeraGeral, &QToolButton::clicked, this, Guarded([this] { btnNumeraGeralClick(); }));
  connect(btnNumeraFilial, &QToolButton::clicked, this, Guarded([this] { btnNumeraFilialClick(); }));
  connect(grdNumera, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* I) {
            if (FSetting || !I || I->column() != 1)
              return;
            // The cell carries the position of its counter in FContadores, because the grid shows
            // a selection and the row number would not match. The position is checked against the
            // list before use. Text that isn't a number becomes 0, the value toLongLong returns on
            // failure. The grid of second numbers below works the same way.
            const int indice = I->data(Qt::UserRole).toInt();
            if (indice >= 0 && indice < FContadores.size())
              FContadores[indice].Valor = I->text().toLongLong();
          }));
  connect(dbgSegNumSeq, &QTableWidget::itemChanged, this, Guarded([this](QTableWidgetItem* I) {
            if (FSetting || !I || I->column() != 1)
              return;
            const int indice = I->data(Qt::UserRole).toInt();
            if (indice >= 0 && indice < FContadores.size())
              FContadores[indice].Valor = I->text().toLongLong();
          }));
  // The textEdited signal comes from typing, not from setText, so showing the value doesn't mark
  // the counter as changed. The counter concerned is the one whose key equals "%SN000000".
  connect(dbEdtSegNumGeral, &QLineEdit::textEdited, this, Guarded([this](const QString& T) {
            for (TContador& c : FContadores)
              if (c.Chave == QLatin1String("%SN000000"))
                c.Valor = T.toLongLong();
          }));
  connect(cbFilial, &QComboBox::currentIndexChanged, this, Guarded([this] { MostraSegundoNumero(); }));

  l = pagina(tabshtClassificacao, "tabshtClassificacao", QStringLiteral("Ta&belas de Classificação"));
  const char* const usos[] = {"Prd", "ItmMov", "Mov"};
  const char* const usoTextos[] = {"Usar em produto", "Usar em item de mov.", "Usar em movimento"};
  for (int n = 1; n <= 5; ++n) {
    auto* g =
        new QGroupBox(n == 1 ? QStringLiteral("Tabela &1") : QStringLiteral("Tabela %1").arg(n), tabshtClassificacao);
    g->setObjectName(QStringLiteral("gbxTabEst%1").arg(n));
    auto* gl = new QFormLayout(g);
    const QByteArray nome = QStringLiteral("dbEdtNomeTab%1").arg(n).toLatin1();
    const QByteArray masc = QStringLiteral("dbEdtMascTab%1").arg(n).toLatin1();
    const QByteArray cnome = QStringLiteral("NOMETABESTOQUE%1").arg(n).toLatin1();
    const QByteArray cmasc = QStringLiteral("MASCTABESTOQUE%1").arg(n).toLatin1();
    const TPfControle tab[] = {{nome.constData(), "Nome :", cnome.constData(), pfTexto},
                               {masc.constData(), "Máscara :", cmasc.constData(), pfMascara}};
    controles(g, gl, std::begin(tab), std::end(tab));
    auto* ul = new QHBoxLayout;
    for (int u = 0; u < 3; ++u) {
      auto* c = new QCheckBox(QString::fromUtf8(usoTextos[u]), g);
      c->setObjectName(QStringLiteral("cbT%1%2").arg(n).arg(QLatin1String(usos[u])));
      ul->addWidget(c);
      // The second index is also the bit in the use column: 0 for product, 1 for movement item, 2
      // for movement. UsoTabelaParaCaixas and CaixasParaUsoTabela rely on this order of usos.
      FUsoTabela[n - 1][u] = c;
      connect(c, &QCheckBox::clicked, this, Guarded([this] { CaixasParaUsoTabela(); }));
    }
    gl->addRow(ul);
    l->addRow(g);
  }
  auto* apl = new QGroupBox(QStringLiteral("Tipo de Aplicação:"), tabshtClassificacao);
  apl->setObjectName(QStringLiteral("gbxTipoApl"));
  auto* al = new QFormLayout(apl);
  const TPfControle tipoApl[] = {{"eNOMETABELATIPOAPL", "Nome :", "NOMETABELATIPOAPL", pfTexto},
                                 {"eMASCODTIPOAPL", "Máscara :", "MASCODTIPOAPL", pfMascara}};
  controles(apl, al, std::begin(tipoApl), std::end(tipoApl));
  l->addRow(apl);
  // leaving the application-type group, or a classification group whose table is in use,
  // with an empty mask: warned, back to the mask
  FFocoMascaras = connect(qApp, &QApplication::focusChanged, this, Guarded([this, apl](QWidget* Antigo, QWidget* Novo) {
                            if (!Antigo || !TPar->Active())
                              return;
                            // Position 0 stands for the application-type group and 1 to 5 for the
                            // classification tables. A group is of interest when the focus was
                            // inside it and is now elsewhere; moves within the group are skipped.
                            for (int n = 0; n <= 5; ++n) {
                              QWidget* g = n == 0 ? apl : findChild<QGroupBox*>(QStringLiteral("gbxTabEst%1").arg(n));
                              if (!g->isAncestorOf(Antigo) || (Novo && g->isAncestorOf(Novo)))
                                continue;
                              const QString coluna =
                                  n == 0 ? QStringLiteral("MASCODTIPOAPL") : QStringLiteral("MASCTABESTOQUE%1").arg(n);
                              // A table without any use may keep its mask blank, so it isn't
                              // checked.
                              if (n > 0 && Inteiro(QStringLiteral("USATABESTOQUE%1").arg(n)) <= 0)
                                continue;
                              TQXSDBLineEdit* e = Edit(coluna);
                              if (e == Antigo || !e->isEnabled() || !e->text().trimmed().isEmpty())
                                continue;  // the edit left warns by itself
                              MessageDlg(QStringLiteral("Máscara nula inválida !"), mtWarning, mbOK);
                              // The focus goes back in a queued call because this code runs inside
                              // the focus change itself.
                              PfFocaDepois(e);
                            }
                          }));
  const TPfControle opcional[] = {{"cUSARMASCARATABOPCIONAL", "Usar Máscara  ", "USARMASCARATABOPCIONAL", pfCheck}};
  controles(tabshtClassificacao, l, std::begin(opcional), std::end(opcional));
  connect(findChild<QCheckBox*>(QStringLiteral("cUSARMASCARATABOPCIONAL")), &QCheckBox::clicked, this,
          Guarded([this] { HabilitaMascarasOpcionais(); }));

  l = pagina(tbsOrcamento, "tbsOrcamento", QStringLiteral("Orçamento"));
  gbControleOrcamento = new QGroupBox(tbsOrcamento);
  gbControleOrcamento->setObjectName(QStringLiteral("gbControleOrcamento"));
  auto* ocl = new QVBoxLayout(gbControleOrcamento);
  cCONTROLEORCAMENTO = new TQXSDBRadioGroup(gbControleOrcamento);
  cCONTROLEORCAMENTO->setObjectName(QStringLiteral("cCONTROLEORCAMENTO"));
  cCONTROLEORCAMENTO->setTitle(QStringLiteral("Controle Orçamentário"));
  // The position of a value is the item index that HabilitaOrcamento translates: 0 is "N", 1 is
  // "S", 2 is "1". Values, items and that translation must keep the same order.
  cCONTROLEORCAMENTO->Values = {QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("1")};
  cCONTROLEORCAMENTO->SetDataSource(dsPar);
  cCONTROLEORCAMENTO->SetDataField(QStringLiteral("CONTROLEORCAMENTO"));
  cCONTROLEORCAMENTO->SetItems({QStringLiteral("Não Utilizar"), QStringLiteral("Utilizar Versão Antiga"),
                                QStringLiteral("Utilizar Nova Versão ")});
  for (int i = 0; i < 3; ++i)
    connect(cCONTROLEORCAMENTO->Button(i), &QAbstractButton::clicked, this, Guarded([this] { HabilitaOrcamento(); }));
  ocl->addWidget(cCONTROLEORCAMENTO);
  auto* ofl = new QFormLayout;
  const TPfControle orcPeriodo[] = {{"cPERIODICIDADEORCAMENTO", "Periodicidade:", "PERIODICIDADEORCAMENTO", pfLista},
                                    {"cDATAINICIALORCAMENTO", "Data Inicial:", "DATAINICIALORCAMENTO", pfData},
                                    {"cCODMOEDAORCAMENTO", "Moeda Padrão:", "CODMOEDAORCAMENTO", pfLista}};
  controles(gbControleOrcamento, ofl, std::begin(orcPeriodo), std::end(orcPeriodo));
  ocl->addLayout(ofl);
  gbDescricaoOrcamento = new QGroupBox(QStringLiteral("Descrição do Tipo de Orçamento: "), gbControleOrcamento);
  gbDescricaoOrcamento->setObjectName(QStringLiteral("gbDescricaoOrcamento"));
  auto* odl = new QFormLayout(gbDescricaoOrcamento);
  const TPfControle orc[] = {{"cDESCRICAOORCADO", "Orçado:", "DESCRICAOORCADO", pfTexto},
                             {"cDESCRICAOORCAMENTOREAL", "Real:", "DESCRICAOORCAMENTOREAL", pfTexto},
                             {"cDESCRICAOORCAMENTOOPCIONAL1", "Opcional 1:", "DESCRICAOORCAMENTOOPCIONAL1", pfTexto},
                             {"cDESCRICAOORCAMENTOOPCIONAL2", "Opcional 2:", "DESCRICAOORCAMENTOOPCIONAL2", pfTexto}};
  controles(gbDescricaoOrcamento, odl, std::begin(orc), std::end(orc));
  ocl->addWidget(gbDescricaoOrcamento);
  l->addRow(gbControleOrcamento);

  tabshtMovimentos = new QWidget;
  tabshtMovimentos->setObjectName(QStringLiteral("tabshtMovimentos"));
  pagctrlPar->addTab(tabshtMovimentos, QStringLiteral("Movimentos"));
  auto* ml = new QVBoxLayout(tabshtMovimentos);
  auto* mf = new QFormLayout;
  // Entry 9 of kPfSpins, the line limit of the movement view; its range goes up to 999999999.
  dbspnMaxLinMov = spin(tabshtMovimentos, mf, 9);
  const TPfControle mov[] = {{"cAGRUPACFODIFGERARFIN",
                              "Permite gerar financeiro agrupado para diferentes Clientes/Fornecedores",
                              "AGRUPACFODIFGERARFIN", pfCheck},
                             {"cAGRUPACFODIFFATURAR", "Permite faturar agrupado para diferentes Clientes/Fornecedores",
                              "AGRUPACFODIFFATURAR", pfCheck}};
  controles(tabshtMovimentos, mf, std::begin(mov), std::end(mov));
  ml->addLayout(mf);
  auto* campos = new QGroupBox(QStringLiteral("Campos que Afetam Movimento"), tabshtMovimentos);
  auto* cl = new QHBoxLayout(campos);
  const auto lista = [&](QListWidget*& L, const char* Nome, const QString& Titulo) {
    auto* g = new QGroupBox(Titulo, campos);
    auto* gl = new QVBoxLayout(g);
    L = new QListWidget(g);
    L->setObjectName(QString::fromLatin1(Nome));
    gl->addWidget(L);
    cl->addWidget(g);
  };
  lista(clbCamposAfetamCalculo, "clbCamposAfetamCalculo", QStringLiteral("Cálculo "));
  lista(clbCamposAfetamContab, "clbCamposAfetamContab", QStringLiteral("Contabilidade"));
  lista(clbCamposAfetamLanc, "clbCamposAfetamLanc", QStringLiteral("Lançamentos Financeiros"));
  ml->addWidget(campos, 1);
  // Marking a field in one of the three lists isn't seen by the dataset, so the row is put into
  // edit state here to make the change count as pending. A read-only form or a closed table is
  // left alone.
  for (QListWidget* c : {clbCamposAfetamCalculo, clbCamposAfetamContab, clbCamposAfetamLanc})
    connect(c, &QListWidget::itemChanged, this, Guarded([this] {
              if (!FSomenteLeitura && TPar->Active() && !PfEditando(TPar))
                TPar->Edit();
            }));
}

// Gives null for a column that has no edit of its own, which includes those shown as check boxes
// or lists.
TQXSDBLineEdit* TfdParFat::Edit(const QString& Coluna) const { return FEdits.value(Coluna.toUpper()); }

QComboBox* TfdParFat::Lista(const QString& Coluna) const { return FListas.value(Coluna.toUpper()); }

// Throws instead of returning null, so callers can use the result directly. A column that may be
// absent must be looked up with FindField, as PreencheValoresPadrao does for its simple defaults.
TField* TfdParFat::Campo(const QString& Coluna) const
{
  TField* f = TPar->FindField(Coluna);
  if (!f)
    throw Exception(QStringLiteral("Campo %1 não encontrado.").arg(Coluna));
  return f;
}

QString TfdParFat::Texto(const QString& Coluna) const { return Campo(Coluna)->AsString(); }
int TfdParFat::Inteiro(const QString& Coluna) const { return Campo(Coluna)->AsInteger(); }

// Prepares the table without opening it and reads the reduced-code counter, which lies outside
// zPAR. FormShow relies on the table name and filter set here.
void TfdParFat::FormCreate()
{
  TfQXSChild::FormCreate();
  HelpContext = 5320;
  const int coligada = QXSApplication()->GetCodColigada();
  TPar->TableName = QStringLiteral("zPAR");
  // Limits the table to the company's own row, so the first record is the one to edit and an empty
  // table means that the company has none yet.
  TPar->SetFilter(QStringLiteral("CODCOLIGADA=") + QString::number(coligada));
  TPar->SetFiltered(true);
  FSeries.clear();
  auto q = OpenSQLQuery(QStringLiteral("SELECT * FROM GAUTOINC\nWHERE\nCODCOLIGADA = :CODCOLIGADA AND\n"
                                       "CODSISTEMA = :CODSISTEMA  AND\nCODAUTOINC  =  :CODAUTOINC"),
                        {coligada, QStringLiteral("T"), QStringLiteral("CODIGOREDUZIDO")});
  // Two facts are kept for saving: whether the counter row exists, which decides between update
  // and insert, and the value read, which tells a changed box from an untouched one. A missing row
  // counts as 0.
  FCodReduzExiste = !q->IsEmpty();
  FCodReduzLido = FCodReduzExiste ? q->FieldByName(QStringLiteral("VALAUTOINC"))->AsInteger() : 0;
  SpinCodReduz->setValue(int(FCodReduzLido));
  FHistoricoAlterado = false;
  fdParFat = this;
}

// Loads the form in a fixed order: exclusive hold, row, change handlers, defaults, controls that
// are not bound, visibility of pages, and finally the field rights. The read-only path leaves
// early, without handlers or defaults, since nothing can be changed there.
void TfdParFat::FormShow()
{
  TfQXSChild::FormShow();
  // A second show with the table still open keeps the row and the user's edits; FormClose closes
  // the table, so the next show after it loads again.
  if (TPar->Active())
    return;
  pagctrlPar->setCurrentWidget(pagctrlPar->widget(0));
  const int coligada = QXSApplication()->GetCodColigada();
  // Fills the lists that come from the database and sets the enabled states that depend on stored
  // values. Both paths call it after the table is opened, because the Habilita methods read fields
  // and the boxes bound to them.
  const auto calendarios = [this] {
    QStringList chaves, nomes;
    ForEachSQLRecord(QStringLiteral("SELECT CODIGO, NOME FROM GCALEND ORDER BY NOME, CODIGO"), {}, [&](TDataSet* D) {
      chaves << D->FieldByName(QStringLiteral("CODIGO"))->AsString();
      nomes << D->FieldByName(QStringLiteral("NOME"))->AsString();
    });
    static_cast<TPfComboLista*>(Lista(QStringLiteral("CODCALENDARIO")))->SetItens(chaves, nomes);
    QStringList moedas;
    ForEachSQLRecord(QStringLiteral("SELECT SIMBOLO FROM GMOEDA ORDER BY SIMBOLO"), {},
                     [&](TDataSet* D) { moedas << D->FieldByName(QStringLiteral("SIMBOLO"))->AsString(); });
    // For currencies the symbol is both the key and the text, so the same list is passed twice.
    static_cast<TPfComboLista*>(Lista(QStringLiteral("CODMOEDAORCAMENTO")))->SetItens(moedas, moedas);
    QStringList tipos, nomesTipos;
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    // The movement type tables are looked for before the query, which would fail without them; in
    // that case the list is simply left empty.
    if (ExisteTabela(db, QStringLiteral("TTMV")) && ExisteTabela(db, QStringLiteral("TITMTMV")))
      ForEachSQLRecord(QStringLiteral("SELECT TTMV.CODCOLIGADA, TTMV.CODTMV, TTMV.CODTMV || ' - ' || TTMV.NOME AS "
                                      "NOMETIPOMOV\nFROM TTMV, TITMTMV\nWHERE\nTTMV.CODCOLIGADA = :CODCOLIGADA AND\n"
                                      "TTMV.BAIXAGERACAOPED <> 0  AND\nTITMTMV.CODCOLIGADA = TTMV.CODCOLIGADA AND\n"
                                      "TITMTMV.CODTMV = TTMV.CODTMV AND\nTITMTMV.TIPOMOVCOMPRAS IN (1,2)\nORDER BY "
                                      "TTMV.CODTMV"),
                       {QXSApplication()->GetCodColigada()}, [&](TDataSet* D) {
                         tipos << D->FieldByName(QStringLiteral("CODTMV"))->AsString();
                         nomesTipos << D->FieldByName(QStringLiteral("NOMETIPOMOV"))->AsString();
                       });
    static_cast<TPfComboLista*>(Lista(QStringLiteral("CODTMVSCRESERVA")))->SetItens(tipos, nomesTipos);
    CarregaTabelasClassificacao();
    UsoTabelaParaCaixas();
    HabilitaMascarasOpcionais();
    HabilitaGradeNumerada();
    HabilitaDatasFechamento();
    HabilitaLoteSequencial();
    HabilitaMascaraCodReduzido();
    for (int n = 1; n <= 5; ++n)
      HabilitaPreco(n);
    for (int n = 1; n <= 2; ++n)
      PfHabilita(Edit(QStringLiteral("NOMEPRDDATAEXTRA%1").arg(n)),
                 findChild<QCheckBox*>(QStringLiteral("cEDICAOPRDDATAEXTRA%1").arg(n))->isChecked());
    static_cast<TPfComboLista*>(Lista(QStringLiteral("CODMOEPRECOPROD1")))->SetItens(moedas, moedas);
    for (int n = 2; n <= 5; ++n)
      static_cast<TPfComboLista*>(Lista(QStringLiteral("CODMOEPRECOPROD%1").arg(n)))->SetItens(moedas, moedas);
    PfHabilita(Lista(QStringLiteral("NIVELLOCINFO")), findChild<QCheckBox*>(QStringLiteral("ckcNivel"))->isChecked());
    HabilitaOrcamento();
  };
  // loading the parameters stores a company's missing row first
  TCacheParItemGerais* par = ParametrosGeraisAtuais();
  // Set, like the filter, before the table is opened.
  TPar->SetIndexFieldNames(QStringLiteral("CODCOLIGADA"));
  FExclusivo = std::make_unique<TExclusivoParFat>(TPar->Database(), coligada);
  // Without the exclusive hold the form is a viewer: the table is opened read-only, Ok is disabled
  // and FSomenteLeitura makes the handlers and btnSalvarClick turn back before writing.
  if (!FExclusivo->Obtido()) {
    FExclusivo.reset();
    FSomenteLeitura = true;
    MessageDlg(QStringLiteral("Você não pode alterar a configuração do sistema \n\renquanto  outros  usuários "
                              "estiveram  logados."),
               mtInformation, mbOK);
    TPar->ReadOnly = true;
    TPar->Open();
    btnOk->setEnabled(false);
    calendarios();
    AjustaEstadoInicial();
    return;
  }
  // The row is put into insert or edit state at once, because PreencheValoresPadrao does nothing
  // outside of it. As a result the form counts as pending from the start, and Ok asks for
  // confirmation even if the user typed nothing.
  TPar->Open();
  if (TPar->IsEmpty())
    TPar->Insert();
  else
    TPar->Edit();
  LigaEventosPar();
  PreencheValoresPadrao();
  // Comes after the defaults, so a column that was null shows its default in the box, for example
  // 2 decimals, and not an empty value.
  CarregaCasasDecimais();
  const bool estoque = par && par->EstoqueAtivo();
  // Missing parameters count as no stock control, which hides the location page as well as the
  // cost and balance tabs. The calls on tabs need the scroll area, hence the two steps up from the
  // content widget.
  pagctrlPar->setTabVisible(pagctrlPar->indexOf(tabshtLocal->parentWidget()->parentWidget()), estoque);
  const bool tabro = par && par->IntegradoQxTabro();
  pagctrlPar->setTabVisible(pagctrlPar->indexOf(tabshtNatureza->parentWidget()->parentWidget()), !tabro);
  dbspnCustos->setVisible(estoque);
  for (QWidget* p : {tbsCustos, tbsSaldos})
    pagctrlProduto->setTabVisible(pagctrlProduto->indexOf(p->parentWidget()->parentWidget()), estoque);
  MostraIntegracoes(par);
  // Set with setChecked, which doesn't send clicked, so showing a stored long history neither asks
  // for the conversion nor marks it as requested.
  const bool longo = Inteiro(QStringLiteral("TIPOHISTORICO")) == 1;
  radLongo->setChecked(longo);
  radCurto->setChecked(!longo);
  FHistoricoAlterado = false;
  BloqueiaMascarasEmUso();
  CarregaCamposAfetamMovimento();
  calendarios();
  AjustaEstadoInicial();
}

// Comes last in both paths of FormShow, because the rights must be laid over the states set by
// everything before.
void TfdParFat::AjustaEstadoInicial()
{
  pagctrlPar->setCurrentIndex(0);
  pagctrlProduto->setCurrentIndex(0);
  AplicaDireitosCampos();
}

// Narrows the controls by the user's rights; with no rights object there is no restriction. The
// general call is followed by the controls that have no data link and therefore have to be paired
// with their column by hand: spin boxes, the history group, the three field lists, the counter and
// the budget group.
void TfdParFat::AplicaDireitosCampos()
{
  TUserAutz* autz = UserAutz();
  if (!autz)
    return;
  ::AplicaPermissoesCampos(this);
  // Can take away but not give: a control disabled earlier stays so even if the user may change
  // the column, and one hidden earlier isn't shown. The rights are registered under the table name
  // TPAR, while the dataset reads zPAR.
  const auto aplica = [autz](QWidget* W, const QString& Tabela, const QString& Coluna) {
    bool consultar = true, alterar = true;
    autz->PermissaoCampo(Tabela, Coluna, consultar, alterar);
    W->setEnabled(W->isEnabled() && alterar);
    if (!consultar)
      W->setVisible(false);
  };
  for (int i = 0; i < FSpins.size(); ++i)
    aplica(FSpins[i], QStringLiteral("TPAR"), FSpinColunas[i]);
  aplica(grpboxTipoHist, QStringLiteral("TPAR"), QStringLiteral("TIPOHISTORICO"));
  aplica(clbCamposAfetamCalculo, QStringLiteral("TPAR"), QStringLiteral("CAMPOSAFETAMCALCULOMOV"));
  aplica(clbCamposAfetamLanc, QStringLiteral("TPAR"), QStringLiteral("CAMPOSAFETAMLANCAMENTO"));
  aplica(clbCamposAfetamContab, QStringLiteral("TPAR"), QStringLiteral("CAMPOSAFETAMCONTAB"));
  aplica(SpinCodReduz, QStringLiteral("GAUTOINC"), QStringLiteral("VALAUTOINC"));
  aplica(gbControleOrcamento, QStringLiteral("TPAR"), QStringLiteral("CONTROLEORCAMENTO"));
}

// Fills columns that are null and leaves stored values alone, so it can run repeatedly. It runs on
// opening and again before each save, which means that a column the user has emptied to null gets
// its default back when saving.
void TfdParFat::PreencheValoresPadrao()
{
  if (!PfEditando(TPar))
    return;
  const auto padrao = [this](const char* Coluna, const QVariant& Valor) {
    // A column that the table lacks is passed over silently, unlike with Campo, which would throw.
    TField* f = TPar->FindField(QString::fromLatin1(Coluna));
    if (f && f->IsNull())
      f->SetValue(Valor);
  };
  const int coligada = QXSApplication()->GetCodColigada();
  padrao("CODCOLIGADA", coligada);
  const char* const nomes[] = {"Tipo", "Classe", "Status"};
  // Use, name and mask of a table go together and are decided by the use column alone. Where it is
  // null, tables 1 to 3 get use 7 (1 + 2 + 4, all three uses), a name and the mask "####"; tables
  // 4 and 5 get 0 and empty texts. Where it isn't null, the three columns are left as they are,
  // even a null name.
  for (int n = 1; n <= 5; ++n) {
    TField* uso = Campo(QStringLiteral("USATABESTOQUE%1").arg(n));
    if (!uso->IsNull())
      continue;
    uso->SetAsInteger(n <= 3 ? 7 : 0);
    Campo(QStringLiteral("NOMETABESTOQUE%1").arg(n))
        ->SetAsString(n <= 3 ? QString::fromLatin1(nomes[n - 1]) : QString());
    Campo(QStringLiteral("MASCTABESTOQUE%1").arg(n))->SetAsString(n <= 3 ? QStringLiteral("####") : QString());
  }
  padrao("NOMETABELAPROD", QStringLiteral("Produtos"));
  padrao("MASCCODPROD", QStringLiteral("##.###"));
  padrao("MASCHIERARQPROD", 1);
  padrao("USACODREDUZPROD", QStringLiteral("1"));
  padrao("MASCCODREDUZPROD", QStringLiteral("####"));
  padrao("NOMEPRATELEIRA", QStringLiteral("Grade Numerada"));
  for (const char* c : {"NUMDECVALORES", "NUMDECPESO", "NUMDECTRIBUTOS", "NUMDECSALDO", "NUMDECCUSTO"})
    padrao(c, 2);
  padrao("MASCLOCAL", QStringLiteral("##.###"));
  padrao("NOMELOCAL", QStringLiteral("Local de Estoque"));
  if (Campo(QStringLiteral("NOMENATUREZA"))->IsNull()) {
    TCacheParItemGerais* par = ParametrosGeraisAtuais();
    TDatabase* db = nullptr;
    ResolveDatabase(db);
    const bool tabro = par && par->IntegradoQxTabro();
    // The query runs only for an integrated company, thanks to the short circuit. In that case the
    // default name is given just when DPARAMETROS holds no name of its own; otherwise NOMENATUREZA
    // stays null.
    if (!tabro || ExecSQLValor(QStringLiteral(" SELECT NOMETABELANAT FROM DPARAMETROS (nolock)  WHERE  CODCOLIGADA = "
                                              ":CODCOLIGADA"),
                               {coligada}, QString())
                      .toString()
                      .isEmpty())
      padrao("NOMENATUREZA", QStringLiteral("Naturezas Fiscais"));
  }
  padrao("USARELACNATMEN", 0);
  padrao("CONTROLATRIB", 1);
  padrao("NOMETRIBUTO", QStringLiteral("Tributos"));
  for (const char* c : {"NUMMAXTRIBMOV", "NUMMAXTRIBITEM", "NUMMAXTRIBPROD"})
    padrao(c, 8);
  padrao("MAXLINHASFILTROMOV", 1000);
  padrao("NOMECONDPGTO", QStringLiteral("Condições de Pagamento"));
  padrao("NUMMAXCONDPGTO", 5);
  padrao("MASCVENDEDOR", QStringLiteral("##.###"));
  padrao("NOMEVENDEDOR", QStringLiteral("Funcionários"));
  padrao("MASCFABRIC", QStringLiteral("##.###"));
  padrao("NOMEFABRIC", QStringLiteral("Fabricantes"));
  padrao("MASCTABREPRES", QStringLiteral("####"));
  padrao("NOMETABREPRES", QStringLiteral("Representantes"));
  padrao("NOMETABMENSAGEM", QStringLiteral("Mensagens"));
  padrao("ARREDOUTRUNCA", QStringLiteral("A"));
  padrao("NOMECUSTOREPOSICAO", QStringLiteral("Custo de Reposição A"));
  padrao("NOMECUSTOREPOSICAOB", QStringLiteral("Custo de Reposição B"));
  // For n = 5 this fills NOMESALDO5PROD with "Saldo Físico 5". The temporary byte array lives
  // until the end of the call, which is as long as padrao needs the pointer.
  for (int n = 5; n <= 10; ++n)
    padrao(QStringLiteral("NOMESALDO%1PROD").arg(n).toLatin1().constData(), QStringLiteral("Saldo Físico %1").arg(n));
  // The box of this column is inverted: 1 is its unchecked value, so by default the resupply
  // module is off.
  padrao("CADNIVELESTPROD", 1);
  padrao("EDITACUSTOS", 0);
  for (const char* c : {"ALTCUSTOUNITPROD", "ALTCUSTOMEDPROD", "ALTCUSTOREPPROD", "ALTCUSTOREPBPROD"})
    padrao(c, 1);
  padrao("RECALCMOVCUSTOMEDIO", 0);
  padrao("CONSISTESLDSERVICOS", 0);
  // Forty columns, four limits for each of ten balances, from LIMNEGSALDO1 to LIMNEGESTMAXSALDO10,
  // start with "N", which doesn't check the limit.
  for (int n = 1; n <= 10; ++n)
    for (const char* c : {"LIMNEGSALDO", "LIMNEGESTSEGSALDO", "LIMNEGESTMINSALDO", "LIMNEGESTMAXSALDO"})
      padrao((QString::fromLatin1(c) + QString::number(n)).toLatin1().constData(), QStringLiteral("N"));
  if (Campo(QStringLiteral("CODCALENDARIO"))->IsNull()) {
    // The default calendar is created before CODCALENDARIO refers to it. This insert happens while
    // the defaults are filled, on opening or before a save, and so ahead of the transaction that
    // GravaParametros starts.
    if (!ExistsSQL(QStringLiteral("Select * From GCalend Where Codigo = '0000001'"), {}))
      ExecSQLCommand(QStringLiteral("Insert into GCALEND (Codigo, Nome)  Values ('0000001','CALENDARIO PADRAO')"), {});
    padrao("CODCALENDARIO", QStringLiteral("0000001"));
  }
  padrao("NOMETABELATIPOAPL", QStringLiteral("Tipo de Aplicação"));
  padrao("MASCODTIPOAPL", QStringLiteral("###"));
  padrao("EDICAOPRDDATAEXTRA1", 0);
  padrao("EDICAOPRDDATAEXTRA2", 0);
  padrao("CPGFATURAPROXIMOMES", 1);
  for (const char* c : {"CAMPODESCPRD", "CAMPODESCCFO", "CAMPODESCTRANSP", "CAMPODESCREPRES"})
    padrao(c, QStringLiteral("N"));
  padrao("CAMPODESCFILIAL", QStringLiteral("F"));
  padrao("CODCOLIGADA", coligada);
}

// Attaches the handlers that answer to changes of single columns. It needs the table open and is
// called again by GravaParametros after the row has been reopened.
void TfdParFat::LigaEventosPar()
{
  TField* nivel = Campo(QStringLiteral("NIVELLOCINFO"));
  // The value to return to if the user declines a change; it must be read before a change can
  // arrive.
  FNivelAnterior = nivel->Value();
  // FSetting is on when the program itself puts a value back, and then no question is asked.
  nivel->OnChange = [this](TField* F) {
    if (FSetting)
      return;
    ConfirmaNivelGestao(F);
  };
  // Copying to the main code makes sense with a sequential reduced code ("1") alone. Another
  // choice sets COPIARCODREDUZ to "0" and disables its box; going back to "1" enables the box but
  // leaves it unchecked.
  Campo(QStringLiteral("USACODREDUZPROD"))->OnChange = [this](TField* F) {
    HabilitaMascaraCodReduzido();
    auto* copiar = findChild<QCheckBox*>(QStringLiteral("cCOPIARCODREDUZ"));
    const bool sequencial = F->AsString() == QLatin1String("1");
    if (!sequencial && PfEditando(TPar))
      Campo(QStringLiteral("COPIARCODREDUZ"))->SetAsString(QStringLiteral("0"));
    copiar->setEnabled(sequencial);
  };
  // Warns about the effect of the closing date and accepts the value in any case. Values restored
  // after a failed save come with FSetting on and don't repeat the warning.
  Campo(QStringLiteral("DATAFECHAMENTOESTOQUE"))->OnChange = [this](TField*) {
    if (FSetting)
      return;
    MessageDlg(
        QStringLiteral(
            "ATENÇÃO : Os saldos e custos / ficha física-financeira dos produtos só serão recalculados APÓS A DATA DE "
            "FECHAMENTO, sendo que as movimentações com data anterior a esta serão mantidas e consideradas como "
            "saldo-base.\r\nQuanto mais recente for a Data de Fechamento mais rápido será o processo de Regerar Saldos "
            "e Custos.\r\n\r\nNENHUM movimento que tenha efeito no estoque ( saldos ou custos ) com data de movimento "
            "ANTERIOR à esta data de fechamento poderá ser incluído, alterado, recebido/faturado, excluído ou "
            "cancelado.\r\n\r\nDeste modo, uma Data de Fechamento ideal deve ser MENOR que a data do último movimento "
            "em aberto do grupo de pedidos ( 1.1 ou 2.1 ) que afete estoque, e MAIOR do que a data das movimentações "
            "que certamente não terão mais necessidade de serem alteradas."),
        mtWarning, mbOK);
  };
}

// A change of the management level once the resupply data exists is confirmed; No puts
// back the level alone and keeps the other edits of the row.
void TfdParFat::ConfirmaNivelGestao(TField* Nivel)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The three conditions are tried in this order: the table must exist before it is queried, and
  // the user is asked only if the company already has rows in it. When one of the first two fails,
  // the change is accepted without a question.
  if (ExisteTabela(db, QStringLiteral("TPRDLOCINFO")) &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM TPRDLOCINFO WHERE CODCOLIGADA =:CODCOLIGADA"),
                {QXSApplication()->GetCodColigada()}) &&
      MessageDlg(QStringLiteral("A decisão de qual nível de gestão (Ressuprimento) utilizar deve ser tomada no \r\n"
                                "início do processo de parametrização. Alterar o nível de gestão com o sistema \r\n"
                                "já em utilização poderá causar inconsistência na base de dados. \r\nDeseja, "
                                "realmente, alterar o nível de gestão?"),
                 mtConfirmation, mbYes | mbNo) != mrYes) {
    // Putting the old value back is itself a change of the field; the flag keeps its handler from
    // asking a second time.
    FSetting = true;
    Nivel->SetValue(FNivelAnterior);
    FSetting = false;
    return;
  }
  // An accepted level becomes the one to return to if the next change is declined.
  FNivelAnterior = Nivel->Value();
}

void TfdParFat::CarregaCasasDecimais()
{
  for (int i = 0; i < FSpins.size(); ++i)
    FSpins[i]->setValue(Inteiro(FSpinColunas[i]));
}

// Writes the boxes that differ from their columns, so untouched columns aren't assigned. The null
// test is needed for a box at 0: comparing numbers alone could find no difference from a null
// column, and the 0 would not be stored.
void TfdParFat::GravaCasasDecimais()
{
  for (int i = 0; i < FSpins.size(); ++i)
    if (Campo(FSpinColunas[i])->IsNull() || Inteiro(FSpinColunas[i]) != FSpins[i]->value())
      Campo(FSpinColunas[i])->SetAsInteger(FSpins[i]->value());
}

// Each list is built from its catalogue of fields and from the stored text that says which ones
// are marked. GravaCamposAfetamMovimento does the reverse; both must pair the same list with the
// same column.
void TfdParFat::CarregaCamposAfetamMovimento()
{
  PreencheListaCampos(clbCamposAfetamCalculo, QString::fromLatin1(CamposCalculoMov),
                      Texto(QStringLiteral("CAMPOSAFETAMCALCULOMOV")));
  PreencheListaCampos(clbCamposAfetamContab, QString::fromLatin1(CamposContabMov),
                      Texto(QStringLiteral("CAMPOSAFETAMCONTAB")));
  PreencheListaCampos(clbCamposAfetamLanc, QString::fromLatin1(CamposLancamentoMov),
                      Texto(QStringLiteral("CAMPOSAFETAMLANCAMENTO")));
}

void TfdParFat::GravaCamposAfetamMovimento()
{
  // No field marked is stored as null rather than as an empty text. A text equal to the stored one
  // isn't assigned again.
  const auto grava = [this](QListWidget* L, const char* Coluna) {
    const QString v = CamposMarcados(L);
    TField* f = Campo(QString::fromLatin1(Coluna));
    if (v.isEmpty())
      f->Clear();
    else if (f->AsString() != v)
      f->SetAsString(v);
  };
  grava(clbCamposAfetamCalculo, "CAMPOSAFETAMCALCULOMOV");
  grava(clbCamposAfetamContab, "CAMPOSAFETAMCONTAB");
  grava(clbCamposAfetamLanc, "CAMPOSAFETAMLANCAMENTO");
}

void TfdParFat::radCurtoClick()
{
  if (FSomenteLeitura)
    return;
  // The test reads the current row, so the way back is closed as soon as the long history has been
  // confirmed, even before saving; canceling the dialog is what undoes it. The selection is
  // returned to the long option.
  if (Inteiro(QStringLiteral("TIPOHISTORICO")) == 1) {
    MessageDlg(QStringLiteral("Um histórico longo não pode ser alterado para um histórico curto !"), mtInformation,
               mbOK);
    radLongo->setChecked(true);
    return;
  }
  if (!PfEditando(TPar))
    TPar->Edit();
  Campo(QStringLiteral("TIPOHISTORICO"))->SetAsInteger(0);
}

void TfdParFat::radLongoClick()
{
  // Nothing to do if the row already has the long type, which also keeps the conversion from being
  // requested twice.
  if (FSomenteLeitura || Inteiro(QStringLiteral("TIPOHISTORICO")) == 1)
    return;
  if (MessageDlg(
          QStringLiteral(
              " ====================     Aviso     ====================== \r\n A alteração de histórico curto para "
              "histórico longo é uma \r\n operação irreversível. Além disso esta é uma operação que \r\n deve ser "
              "executada preferencialmente com exclusividade,   \r\n pois poderá causar problemas de travamentos em "
              "outros     \r\n usuários logados no sistema e degradar a performance      \r\n do sistema como um todo "
              "durante a conversão e o histórico \r\n longo ocupará um espaço na base de dados significativamente\r\n "
              "maior que o histórico curto. Deseja prosseguir com a      \r\n conversão de históricos?"),
          mtConfirmation, mbYes | mbNo) != mrYes) {
    radCurto->setChecked(true);
    return;
  }
  if (!PfEditando(TPar))
    TPar->Edit();
  // The column changes in the row at once, but the histories themselves are converted in
  // GravaParametros, where FHistoricoAlterado asks for it. Canceling before that leaves the data
  // untouched.
  Campo(QStringLiteral("TIPOHISTORICO"))->SetAsInteger(1);
  FHistoricoAlterado = true;
}

// Series are pending by their marks; counters also by value. A counter read as 100 and set to 105
// is pending, and setting it back to 100 clears that.
bool TfdParFat::NumeracaoPendente() const
{
  for (const TSerieNum& s : FSeriesNum)
    if (s.Nova || s.Excluida || s.DescricaoAlterada)
      return true;
  for (const TContador& c : FContadores)
    if (c.Novo || c.Excluido || c.Valor != c.Lido)
      return true;
  return false;
}

// Tells whether there is something to save. A row in edit state counts even with no value changed.
// btnOkClick uses the answer twice: to decide whether to save and, afterwards, to find out whether
// the save really took place.
bool TfdParFat::Pendente() const
{
  if (PfEditando(TPar) || NumeracaoPendente() || SpinCodReduz->value() != FCodReduzLido)
    return true;
  // a spin edit changed after a save: its column still holds the stored value
  if (!FSomenteLeitura && TPar->Active())
    for (int i = 0; i < FSpins.size(); ++i)
      if (FSpins[i]->value() != Inteiro(FSpinColunas[i]))
        return true;
  return false;
}

void TfdParFat::btnOkClick()
{
  // Taking the focus makes the edit being typed in finish its entry first. If an edit still holds
  // the focus after that, its exit work is called directly, so that the last typed value isn't
  // missed by the save.
  btnOk->setFocus();
  if (QWidget* w = focusWidget())
    if (auto* e = qobject_cast<TQXSDBLineEdit*>(w))
      e->DoExit();
  if (Pendente()) {
    // A failed save must leave the form open, so the modal result is cleared before the exception
    // goes on.
    try {
      btnSalvarClick();
    } catch (...) {
      SetModalResult(mrNone);
      throw;
    }
  }
  // Still pending after the save means that the user said No or that the numbering was refused.
  // The form stays open with the changes.
  if (Pendente()) {
    SetModalResult(mrNone);
    return;
  }
  SetModalResult(mrOk);
  // A modal form is ended by its result; one shown without modality has to be closed explicitly.
  if (!Modal())
    Close();
}

// Confirms, checks and prepares the row, then leaves the writing to GravaParametros. The two
// reserve checks throw before the transaction starts, so a refusal has nothing to undo.
void TfdParFat::btnSalvarClick()
{
  if (MessageDlg(kPfConfirma, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  if (FSomenteLeitura)
    return;
  const int coligada = QXSApplication()->GetCodColigada();
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  // The reserve can't be on while products with the old grid exist, and below it can't be off
  // while production uses it. The tables are looked for first, since the queries behind the checks
  // need them.
  if (Texto(QStringLiteral("USARESERVA")) == QLatin1String("S") && ExisteTabela(db, QStringLiteral("TPRD")) &&
      ExisteProdutoGradeAntiga())
    throw Exception(QStringLiteral("Não pode utilizar recurso de reserva ! Existem produtos que usam grade Antiga."));
  if (Texto(QStringLiteral("USARESERVA")) != QLatin1String("S") && ExisteTabela(db, QStringLiteral("KPARAMETRO")) &&
      ProducaoUsaReserva(coligada))
    throw Exception(
        QStringLiteral("Parâmetro \"Usa Reserva de Saldo Físico\" não pode ser desmarcado \r\npois o "
                       "QXFabrix está utilizando o conceito de reserva !"));
  if (!PfEditando(TPar) && Pendente() && TPar->Active())
    TPar->Edit();  // only a spin edit or a list changed
  // Must follow the Edit above, because it does nothing on a row that isn't being edited.
  PreencheValoresPadrao();
  GravaParametros();
}

// zPAR, the numbering, the reduced-code counter and the history conversion are written
// in one transaction: a refusal anywhere leaves everything as it was and the form open
// with the user's changes.
void TfdParFat::GravaParametros()
{
  TDatabase* db = TPar->Database();
  // The state and all values are taken before the post, after which they could no longer be told
  // from the dataset. They serve restaura if a later step fails.
  const bool editando = PfEditando(TPar);
  const bool inserindo = TPar->State() == dsInsert;
  QVariantList valores;
  for (int i = 0; i < TPar->FieldCount(); ++i)
    valores << TPar->Fields(i)->Value();
  bool postado = false;
  // Runs after a rollback. If the post hadn't happened, the row is still in edit state with the
  // user's values and nothing is needed. Otherwise the dataset holds a row that the database has
  // taken back: it is reopened, put into insert or edit state as before, and refilled by field
  // position, skipping read-only fields.
  const auto restaura = [&] {
    if (!postado)
      return;
    // the row posted is not stored: back to the stored row with the user's values
    TPar->Close();
    TPar->Open();
    if (TPar->IsEmpty() || inserindo)
      TPar->Insert();
    else
      TPar->Edit();
    // The refill assigns columns that have handlers; the flag keeps the level question and the
    // closing date warning from appearing for values the user had already entered.
    FSetting = true;
    for (int i = 0; i < TPar->FieldCount() && i < valores.size(); ++i)
      if (!TPar->Fields(i)->ReadOnly)
        TPar->Fields(i)->SetValue(valores.at(i));
    FSetting = false;
    LigaEventosPar();
  };
  db->StartTransaction();
  try {
    if (editando) {
      try {
        // Runs inside the transaction and right before the post, so an exception from it also ends
        // in the rollback below.
        tparBeforePost();
        TPar->Post();
        postado = true;
      } catch (const EAbort&) {
        // Passed on as it is, without the error text added to other exceptions. Handlers are tried
        // in order, so this one has to stand before the general one.
        throw;
      } catch (const Exception& e) {
        throw Exception(kPfErroSalvar.arg(e.Message()));
      }
    }
    // A refusal is reported by false and not by an exception, so the rollback and the restore are
    // done here too. Returning early keeps the marks of the numbering, the counter and the
    // history, and the form stays pending.
    if (!GravaNumeracao()) {
      db->Rollback();
      restaura();
      return;
    }
    if (SpinCodReduz->value() != FCodReduzLido) {
      // The key is appended after the value for the update and placed before it for the insert, to
      // match the order of the placeholders in each statement.
      const QVariantList chave{QXSApplication()->GetCodColigada(), QStringLiteral("T"),
                               QStringLiteral("CODIGOREDUZIDO")};
      if (FCodReduzExiste)
        ExecSQLCommand(QStringLiteral("UPDATE GAUTOINC SET VALAUTOINC = :1 WHERE CODCOLIGADA = :2 AND CODSISTEMA = "
                                      ":3 AND CODAUTOINC = :4"),
                       QVariantList{SpinCodReduz->value()} + chave);
      else
        ExecSQLCommand(QStringLiteral("INSERT INTO GAUTOINC (CODCOLIGADA, CODSISTEMA, CODAUTOINC, VALAUTOINC) "
                                      "VALUES (:1, :2, :3, :4)"),
                       chave + QVariantList{SpinCodReduz->value()});
    }
    // Both assignments read the row as it was, so the long column receives the short text before
    // the short one becomes null. This must run once: a second run would copy that null over the
    // long text, which is why the mark is cleared after the commit.
    if (FHistoricoAlterado)
      ExecSQLCommand(QStringLiteral("update TPRDHISTORICO set HISTORICOLONGO = HISTORICOCURTO, HISTORICOCURTO = NULL "
                                    "where  CODCOLIGADA = :CODCOLIGADA"),
                     {Inteiro(QStringLiteral("CODCOLIGADA"))});
    db->Commit();
  } catch (...) {
    // Reached by a failure in any step, the commit included. The rollback comes first, since
    // restaura has to read the stored row and not the one posted.
    db->Rollback();
    restaura();
    throw;
  }
  // What the form remembers as stored changes only after the commit. After a failed save the box
  // still differs from FCodReduzLido, so the counter remains pending and is tried again. From here
  // on the row exists, and the next change is an update.
  if (SpinCodReduz->value() != FCodReduzLido) {
    FCodReduzExiste = true;
    FCodReduzLido = SpinCodReduz->value();
  }
  FHistoricoAlterado = false;
  NumeracaoGravada();
  // Drops the parameters held in memory now that the stored ones are new; doing it before the
  // commit would allow the old row to be read again.
  LimpaParametrosGerais();
  FSinal->SendSignal(QStringLiteral("MainMnuMudou"), QString(), 999);
}

void TfdParFat::btnCancelarClick()
{
  // Discards the edits of the row and the numbering lists, neither of which has been written since
  // the last save.
  if (PfEditando(TPar))
    TPar->Cancel();
  FSeriesNum.clear();
  FContadores.clear();
  SetModalResult(mrCancel);
  if (!Modal())
    Close();
}

// An edit still open is canceled, so closing the window counts as giving up the changes. The
// exclusive hold is released after the table is closed, which means that it covers the whole time
// the row is open.
void TfdParFat::FormClose(TCloseAction& Action)
{
  if (TPar->Active() && PfEditando(TPar))
    TPar->Cancel();
  TPar->Close();
  FExclusivo.reset();
  TfQXSChild::FormClose(Action);
}

void TfdParFat::pagctrlParChange()
{
  QWidget* atual = pagctrlPar->currentWidget();
  // True when P is the current page, whether it was added as the tab itself or lies inside a
  // scroll area, two levels below the tab.
  const auto e = [atual](QWidget* P) {
    return atual == P || (P && P->parentWidget() && atual == P->parentWidget()->parentWidget());
  };
  if (e(tabshtNatureza))
    HelpContext = 5618;
  else if (e(tabshtTributos))
    HelpContext = 5341;
  else if (e(tabshtNumeracao)) {
    HelpContext = 5331;
    // The numbering is loaded on the first visit because it can take minutes. If the load doesn't
    // happen, the first page is shown again; that change calls this method once more and sets the
    // help topic of the general page.
    if (!FNumeracaoCarregada && !CarregaNumeracao())
      pagctrlPar->setCurrentIndex(0);
  } else if (e(tabshtClassificacao))
    HelpContext = 5332;
  else if (e(tbsOrcamento))
    HelpContext = 5333;
  else if (e(tabshtGerais))
    HelpContext = 5320;
  else if (e(tabshtProduto))
    HelpContext = 5321;
  else if (e(tabshtLocal))
    HelpContext = 5329;
  else if (e(tabshtFuncionario))
    HelpContext = 5330;
  else if (e(tabshtFabricante))
    HelpContext = 5338;
  else if (e(tabshtCondPagto))
    HelpContext = 5339;
  else if (e(tabshtMovimentos))
    HelpContext = 5334;
}

void RegistraParametrosModulo()
{
  RegisterMenuTarget(QStringLiteral("TfdParFat"), [] {
    // A new form is built for each call of the menu and destroyed when ShowModal returns, so no
    // state passes from one opening to the next.
    std::unique_ptr<TfdParFat> dlg(CreateForm<TfdParFat>(nullptr));
    dlg->ShowModal();
  });
}

// The three use boxes of each classification table follow the bits of its use column.
void TfdParFat::UsoTabelaParaCaixas()
{
  for (int n = 1; n <= 5; ++n) {
    const int uso = Inteiro(QStringLiteral("USATABESTOQUE%1").arg(n));
    for (int u = 0; u < 3; ++u) {
      const QSignalBlocker bloqueio(FUsoTabela[n - 1][u]);
      // Bit 0 is product, bit 1 movement item and bit 2 movement: a use of 5 (1 + 4) checks the
      // first and third boxes.
      FUsoTabela[n - 1][u]->setChecked(uso & (1 << u));
    }
    // A table with at least one use needs a mask, so the field becomes required; a table without
    // use drops that demand.
    Campo(QStringLiteral("MASCTABESTOQUE%1").arg(n))->Required = uso != 0;
  }
}

// The reverse of UsoTabelaParaCaixas, run at each click. All five tables are computed again, but a
// column is written just where the sum differs or is null: product and item checked give 1 + 2 =
// 3. The row enters edit state only when there is something to write.
void TfdParFat::CaixasParaUsoTabela()
{
  for (int n = 1; n <= 5; ++n) {
    int uso = 0;
    for (int u = 0; u < 3; ++u)
      if (FUsoTabela[n - 1][u]->isChecked())
        uso |= 1 << u;
    TField* f = Campo(QStringLiteral("USATABESTOQUE%1").arg(n));
    if (f->IsNull() || f->AsInteger() != uso) {
      if (!PfEditando(TPar))
        TPar->Edit();
      f->SetAsInteger(uso);
    }
    Campo(QStringLiteral("MASCTABESTOQUE%1").arg(n))->Required = uso != 0;
  }
}

// One box governs the five masks together; whether a given table is in use plays no part here.
void TfdParFat::HabilitaMascarasOpcionais()
{
  const bool usar = findChild<QCheckBox*>(QStringLiteral("cUSARMASCARATABOPCIONAL"))->isChecked();
  for (int n = 1; n <= 5; ++n)
    PfHabilita(Edit(QStringLiteral("MASCTABESTOQUE%1").arg(n)), usar);
}

// Periodicity, start date and currency serve the old budget version only; the new one hides them.
void TfdParFat::HabilitaOrcamento()
{
  const int item = cCONTROLEORCAMENTO->ItemIndex();
  // Taken from the selected button, and no selection (-1) falls to "N". With "S" the three
  // controls are visible and enabled, with "N" visible but disabled, and with "1" hidden. The
  // descriptions below are available in both versions and closed for "N" alone.
  const QString codigo = item == 1 ? QStringLiteral("S") : item == 2 ? QStringLiteral("1") : QStringLiteral("N");
  for (QWidget* w : {static_cast<QWidget*>(Lista(QStringLiteral("PERIODICIDADEORCAMENTO"))),
                     static_cast<QWidget*>(Edit(QStringLiteral("DATAINICIALORCAMENTO"))),
                     static_cast<QWidget*>(Lista(QStringLiteral("CODMOEDAORCAMENTO")))})
    PfHabilita(w, codigo == QLatin1String("S"), codigo != QLatin1String("1"));
  gbDescricaoOrcamento->setEnabled(codigo != QLatin1String("N"));
}

void TfdParFat::gbxPeriodosExit()
{
  // A period is invalid only when both dates are filled and the start is later than the end. An
  // open end is accepted, and so are equal dates.
  const auto invalido = [this](const char* Inicio, const char* Fim) {
    TField* i = Campo(QString::fromLatin1(Inicio));
    TField* f = Campo(QString::fromLatin1(Fim));
    return !i->IsNull() && !f->IsNull() && i->AsDateTime() > f->AsDateTime();
  };
  // The operation period is tested first, and the movement period only if that one passes, so
  // leaving the group gives at most one warning.
  if (invalido("DATAINICIOOPER", "DATAFIMOPER")) {
    MessageDlg(QStringLiteral("Período de operação inválido !"), mtWarning, mbOK | mbHelp);
    PfFocaDepois(Edit(QStringLiteral("DATAINICIOOPER")));
  } else if (invalido("DATAINICIOMOV", "DATAFIMMOV")) {
    MessageDlg(QStringLiteral("Período de movimentação inválido !"), mtWarning, mbOK | mbHelp);
    PfFocaDepois(Edit(QStringLiteral("DATAINICIOMOV")));
  }
}

// The per-product numbered grid can be switched on, once, for a product mask it fits; it
// then closes the controls of the general numbered grid ("Grade Numerada (Original)").
void TfdParFat::HabilitaGradeNumerada()
{
  auto* grade2d = findChild<QCheckBox*>(QStringLiteral("cGRADENUMERADA2D"));
  // Once checked, the box is disabled and can't be unchecked by the user. A mask that doesn't fit
  // keeps it disabled from the start.
  grade2d->setEnabled(MascaraCompativelGrade2D(Texto(QStringLiteral("MASCCODPROD"))) && !grade2d->isChecked());
  // The controls of the original grid need the product grid off and also a value in
  // USAGRDNUMERADA; a null there keeps them closed.
  const bool original = !grade2d->isChecked() && !Campo(QStringLiteral("USAGRDNUMERADA"))->IsNull();
  cUSAGRDNUMERADA->setEnabled(original);
  PfHabilita(Edit(QStringLiteral("NOMEPRATELEIRA")), original);
  PfHabilita(Edit(QStringLiteral("SEPARADOR")), original);
}

void TfdParFat::cGRADENUMERADA2DClick()
{
  auto* grade2d = findChild<QCheckBox*>(QStringLiteral("cGRADENUMERADA2D"));
  // The question is asked when the box has just been checked in the active window. On No, click()
  // unchecks it and enters this method again; the box is then unchecked, so the inner call skips
  // the question and just updates the controls, which the outer call repeats without further
  // effect.
  if (grade2d->isChecked() && isActiveWindow() &&
      MessageDlg(QStringLiteral("Atenção! Ao habilitar a ativação da 'Grade Numerada por Produto' ocorrerá a "
                                "desabilitação automática da 'Grade Numerada Convencional' de forma IRREVERSÍVEL. "
                                "Este procedimento não afetará os produtos associados ao modelo convencional, que "
                                "permanecerão funcionais até que sejam totalmente substituídos pelos novos produtos "
                                "de grade numerada. A visão e o diálogo da 'Grade Numerada Convencional' deixarão de "
                                "ser visíveis no menu do aplicativo e serão substituídos por uma nova visão e "
                                "diálogo da 'Grade Numerada por Produto'.\r\n\r\nConfirma a ativação da Grade "
                                "Numerada por Produto?"),
                 mtConfirmation, mbYes | mbNo) != mrYes)
    grade2d->click();  // back to unchecked, through the data link
  HabilitaGradeNumerada();
}

// Closing per balance uses the ten balance dates; otherwise the general one.
void TfdParFat::HabilitaDatasFechamento()
{
  // The two kinds of date exclude each other: with the box checked the ten dates are open and the
  // general one is closed. Dates already stored in the closed part are kept.
  const bool porSaldo = findChild<QCheckBox*>(QStringLiteral("cFECHAESTOQUEPORSALDO"))->isChecked();
  findChild<QGroupBox*>(QStringLiteral("gbDatasSaldo"))->setEnabled(porSaldo);
  PfHabilita(Edit(QStringLiteral("DATAFECHAMENTOESTOQUE")), !porSaldo);
}

// A price in use has its name and currency enabled (black); an unused one greys them.
void TfdParFat::HabilitaPreco(int N)
{
  const bool usa =
      findChild<QCheckBox*>(N == 1 ? QStringLiteral("dbChkPreco1") : QStringLiteral("dbchkPreco%1").arg(N))->isChecked();
  auto* g = findChild<QGroupBox*>(QStringLiteral("gbxPreco%1").arg(N));
  g->setEnabled(usa);
  // The group's palette is copied, changed in its text color alone and set again, so the other
  // colors stay as they were.
  QPalette p = g->palette();
  p.setColor(QPalette::WindowText, usa ? QColor(Qt::black) : QColor(0x808080));
  g->setPalette(p);
}

void TfdParFat::HabilitaLoteSequencial()
{
  // A sequential number needs its mask, and repeated numbers are then out of the question, so that
  // box is disabled. Its stored value isn't changed by this.
  const bool sequencial = findChild<QCheckBox*>(QStringLiteral("cNUMEROLOTESEQ"))->isChecked();
  PfHabilita(Edit(QStringLiteral("MASCARANUMLOTE")), sequencial);
  findChild<QCheckBox*>(QStringLiteral("cNUMLOTEREPETIDO"))->setEnabled(!sequencial);
}

void TfdParFat::HabilitaMascaraCodReduzido()
{
  QComboBox* uso = Lista(QStringLiteral("USACODREDUZPROD"));
  // The mask is open when a listed choice is selected and it isn't "0" (no reduced code). The
  // index test closes it for a null or unlisted value, which would otherwise differ from "0" and
  // open it.
  PfHabilita(Edit(QStringLiteral("MASCCODREDUZPROD")),
             uso->currentIndex() >= 0 && Texto(QStringLiteral("USACODREDUZPROD")) != QLatin1String("0"));
}

// Shows the parts that depend on the company's integrations. Par may be null, which counts as no
// integration and hides them.
void TfdParFat::MostraIntegracoes(TCacheParItemGerais* Par)
{
  const bool tabro = Par && Par->IntegradoQxTabro();
  PfHabilita(findChild<QCheckBox*>(QStringLiteral("cSELECNATUREZA")), true, tabro || EhPortugal());
  pagctrlProduto->setTabVisible(pagctrlProduto->indexOf(tbsEscrituracaoFiscal->parentWidget()->parentWidget()), tabro);
  // The product key is limited to the company's own products and typed with the product mask; Par
  // is known not to be null here, since tabro requires it.
  if (tabro) {
    pagctrlProduto->setCurrentIndex(0);
    cIdPrdFrete->SetFilter(QStringLiteral("CODCOLIGADA = %1").arg(QXSApplication()->GetCodColigada()));
    cIdPrdFrete->SetEditMask(Par->MascCodProd());
  }
  // Shown when both the production integration and the use of work accounts are on.
  PfHabilita(findChild<QCheckBox*>(QStringLiteral("dbchkContaTrabalho")), true,
             Par && Par->IntegradoQxFabrix() && Par->UsaContaTrabalho());
  MostraUltimaLiberacao(Par);
  // the product and unit registries may not exist yet: their keys stay off
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  dblkcmbUnd->setEnabled(ExisteTabela(db, QStringLiteral("TUND")));
  cIdPrdFrete->setEnabled(ExisteTabela(db, QStringLiteral("TPRD")));
}

void TfdParFat::MostraUltimaLiberacao(TCacheParItemGerais* Par)
{
  // Without parameters the date is a default QDateTime, which is invalid; an invalid date hides
  // the label instead of showing an empty one.
  const QDateTime data = Par ? Par->DataUltimaLiberacaoBase() : QDateTime();
  lUltimaDataLiberacao->setVisible(data.isValid());
  if (data.isValid())
    lUltimaDataLiberacao->setText(QStringLiteral("Data Última Liberação: ") +
                                  data.date().toString(QStringLiteral("dd/MM/yyyy")));
}

void TfdParFat::CarregaTabelasClassificacao()
{
  QStringList chaves{QStringLiteral("0")}, nomes{QStringLiteral("Nenhuma")};
  // Reads the stored row, not the one being edited: a table renamed or switched on in the form
  // appears in this list after the change has been saved and the form loaded again.
  ForEachSQLRecord(QStringLiteral("SELECT NOMETABESTOQUE1, USATABESTOQUE1, NOMETABESTOQUE2, USATABESTOQUE2, "
                                  "NOMETABESTOQUE3, USATABESTOQUE3, NOMETABESTOQUE4, USATABESTOQUE4, "
                                  "NOMETABESTOQUE5, USATABESTOQUE5 FROM zPAR WHERE CODCOLIGADA = :CODCOLIGADA"),
                   {QXSApplication()->GetCodColigada()}, [&](TDataSet* D) {
                     for (int n = 1; n <= 5; ++n) {
                       const QString nome = D->FieldByName(QStringLiteral("NOMETABESTOQUE%1").arg(n))->AsString();
                       if (D->FieldByName(QStringLiteral("USATABESTOQUE%1").arg(n))->AsInteger() >= 1 &&
                           !nome.isEmpty()) {
                         // The key is the number of the table, not its place in the list: with
                         // tables 1 and 3 in use and named, the keys are 0, 1 and 3. The fixed "0"
                         // stands for none and is there even when no table qualifies.
                         chaves << QString::number(n);
                         nomes << nome;
                       }
                     }
                   });
  static_cast<TPfComboLista*>(Lista(QStringLiteral("TABCLASSIFGRPPRD")))->SetItens(chaves, nomes);
}
